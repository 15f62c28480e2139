set(TARVENGA_TEST_STORE_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/store/database_errors_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/store/database_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/store/datasets_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/store/kept_snapshot_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/store/read_ahead_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/store/statement_bind_test.cpp
)
