set(TARVENGA_TEST_REPORTS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/report_document_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/rtf_writer_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/report_frame_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/entry_fixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/entry_fixture.h
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/person_entry_test.cpp
)
