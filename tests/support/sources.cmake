set(TARVENGA_TEST_SUPPORT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/support/fake_services.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/fake_services.h
  ${CMAKE_CURRENT_SOURCE_DIR}/support/fixed_clock.h
  ${CMAKE_CURRENT_SOURCE_DIR}/support/rtf_reader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/rtf_reader.h
  ${CMAKE_CURRENT_SOURCE_DIR}/support/qt_print.h
  ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_folder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_folder.h
)
list(APPEND TARVENGA_TEST_SUPPORT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_unit.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_unit.h
)
