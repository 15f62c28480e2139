# Qt Test programs of "Save as" (they need a QGuiApplication for the fonts).
set(TARVENGA_TEST_EXPORT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/export/drawing_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/export/pdf_writer_test.cpp
)
# GoogleTest cases of "Save as" that need no fonts and no poppler.
set(TARVENGA_TEST_EXPORT_UNIT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/export/drawing_path_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/export/pdf_index_test.cpp
)
