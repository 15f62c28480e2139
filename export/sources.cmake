# "Save as" in every format: the registry of formats, the HTML and text
# writer (Qt Gui's text document classes), pdf/, the program's own PDF
# writer, and drawing/, pictures laid out once and drawn by PDF, SVG and
# QPainter. Kept out of the core, which links Qt Core only.
set(TARVENGA_EXPORT_SOURCES
  export/document_export.cpp
  export/document_export.h
  export/drawing/drawing.cpp
  export/drawing/drawing.h
  export/drawing/painter_drawing.cpp
  export/drawing/painter_drawing.h
  export/drawing/pdf_drawing.cpp
  export/drawing/pdf_drawing.h
  export/drawing/svg_writer.cpp
  export/drawing/svg_writer.h
  export/pdf/pdf_catalog.cpp
  export/pdf/pdf_catalog.h
  export/pdf/pdf_file.cpp
  export/pdf/pdf_file.h
  export/pdf/pdf_font.cpp
  export/pdf/pdf_font.h
  export/pdf/pdf_index.cpp
  export/pdf/pdf_index.h
  export/pdf/pdf_lines.cpp
  export/pdf/pdf_lines.h
  export/pdf/pdf_page.cpp
  export/pdf/pdf_page.h
  export/pdf/pdf_writer.cpp
  export/pdf/pdf_writer.h
  export/qt_text_writer.cpp
  export/qt_text_writer.h
)
