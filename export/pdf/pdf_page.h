#pragma once

#include "export/pdf/pdf_lines.h"

#include <QByteArray>
#include <QString>

#include <vector>

class PdfFile;

// The size of the pages and the frame of their text, in points from the
// page's top left corner.
struct PdfFrame {
    double page_width = 595;
    double page_height = 842;
    double left = 0, right = 0, top = 0, bottom = 0;
    double gap = 0;  // between the index's columns
    double column_width() const { return (right - left - gap) / 2; }
};

// Writes the pages of a PDF one by one: each page's content stream
// (compressed) and its page object go into the file when the page is done.
// The fonts are named /F1 (regular) and /F2 (bold) in the resources the
// page tree gives every page.
class PdfPageWriter {
public:
    // `pages` is the page tree's object number, which every page names.
    PdfPageWriter(PdfFile& pdf, PdfFaces& faces, const PdfFrame& frame, int pages, QString running_head);

    // Starts page `number` (from 1): the page number centred at its foot
    // and, from the second page on, the running head with a rule under it.
    void begin_page(int number);
    // Draws `line` of `text` with its left end at `x` and the top of its
    // line at `top`.
    void draw(const PdfSetText& text, const PdfLine& line, double x, double top);
    // Writes the page begun last, if any.
    void end_page();

    const std::vector<int>& page_objects() const { return page_objects_; }

private:
    void show(const QString& text, qsizetype from, qsizetype to, qsizetype bold_end, double size);
    static char* put_glyph(char* out, quint16 glyph);
    static char* put_text(char* out, QByteArrayView text);

    PdfFile& pdf_;
    PdfFaces& faces_;
    PdfFrame frame_;
    int pages_;
    QString running_head_;  // cut to the width of the frame once, with an ellipsis
    PdfLook margin_look_;  // the running head and the page number
    QByteArray content_;
    bool open_ = false;
    int font_ = -1;  // the font chosen last in this text block (its number), -1 none
    double size_ = 0;
    std::vector<int> page_objects_;
};
