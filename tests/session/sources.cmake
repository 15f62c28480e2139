set(TARVENGA_TEST_SESSION_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/session/chooser_search_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/session/settings_file_test.cpp
)
