set(TARVENGA_TEST_GUI_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/chooser_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/command_runner_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/report_view_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/reports_window_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/tform1_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gui/tform2_test.cpp
)
