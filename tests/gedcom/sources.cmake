set(TARVENGA_TEST_GEDCOM_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/gedcom/dates_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gedcom/gedcom_input_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gedcom/import_support.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gedcom/import_support.h
  ${CMAKE_CURRENT_SOURCE_DIR}/gedcom/reader_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gedcom/split_name_test.cpp
)
