set(TARVENGA_TEST_BASE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/base/dates_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base/options_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base/russian_order_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base/russian_genitive_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base/russian_plural_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/base/safe_file_test.cpp
)
