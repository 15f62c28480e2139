set(TARVENGA_TEST_APP_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/app/chooser_search_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/cli_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/options_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/russian_order_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/safe_file_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/settings_file_test.cpp
)
