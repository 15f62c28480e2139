# The report document with its marks, and the writers that need no more than
# Qt Core: RTF (out.rtf) and OpenDocument text with its zip container.
set(TARVENGA_DOCUMENT_SOURCES
  document/marks.h
  document/odt_package.cpp
  document/odt_package.h
  document/report_document.cpp
  document/report_document.h
  document/rtf_writer.cpp
  document/rtf_writer.h
  document/save_phrases.h
  document/zip_container.cpp
  document/zip_container.h
)
