set(TARVENGA_TEST_REPORTS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/ascending_register_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/descending_register_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/register_fixture.h
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/register_number_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/surname_lists_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reports/walk_trail_test.cpp
)
