set(TARVENGA_TEST_DOCUMENT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/document/report_document_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/document/rtf_writer_test.cpp
)
