/*
 * Builds the content stream of one page at a time in a single buffer and hands it to the PDF file
 * when the page ends. begin_page closes the page before it, so only the last one needs a call of
 * end_page from outside. Between those two calls the buffer stays inside an open text block, to
 * which draw adds a line's position and show its glyph strings. The font and size chosen last
 * carry over from one line to the next.
 */
#include "export/pdf/pdf_page.h"

#include "export/pdf/pdf_file.h"

#include <cstring>

namespace {

// 72 points make 25.4 mm, so mm(20) is about 56.7.
constexpr double mm(double v) { return v * 72 / 25.4; }

}  // namespace

PdfPageWriter::PdfPageWriter(PdfFile& pdf, PdfFaces& faces, const PdfFrame& frame, int pages, QString running_head)
    : pdf_(pdf), faces_(faces), frame_(frame), pages_(pages), running_head_(std::move(running_head)) {
    margin_look_.size = 10;
    margin_look_.centred = true;
    content_.reserve(64 * 1024);
    // Measured at the size set above; begin_page draws only the head's first line.
    running_head_ = pdf_elided(running_head_, faces_, margin_look_.size, frame_.right - frame_.left);
}

void PdfPageWriter::begin_page(int number) {
    end_page();
    page_objects_.push_back(pdf_.reserve());
    open_ = true;
    content_.resize(0);
    content_ += "BT\n";
    // A new page's stream starts with no font, so the first string must choose one.
    font_ = -1;
    // Drawn first, so that a reader of the page's text meets them first.
    const double width = frame_.right - frame_.left;
    PdfSetText foot;
    foot.text = QString::number(number);
    foot.look = &margin_look_;
    set_text(foot, faces_, width);
    const double foot_top = frame_.page_height - mm(15) + (mm(7) - foot.line_height) / 2;
    draw(foot, foot.lines.front(), frame_.left, foot_top);
    if (number > 1 && !running_head_.isEmpty()) {
        PdfSetText head;
        head.text = running_head_;
        head.look = &margin_look_;
        set_text(head, faces_, width);
        draw(head, head.lines.front(), frame_.left, mm(16) - head.line_height);
        // A path may not be drawn inside a text block, so the block is closed for the rule and a
        // new one opened.
        content_ += "ET\n0.4 w " + pdf_number(frame_.left) + ' ' + pdf_number(frame_.page_height - mm(16.5)) + " m " +
                    pdf_number(frame_.right) + ' ' + pdf_number(frame_.page_height - mm(16.5)) + " l S\nBT\n";
        font_ = -1;
    }
}

void PdfPageWriter::draw(const PdfSetText& text, const PdfLine& line, double x, double top) {
    const double indent = line.from > 0 ? text.indent : 0;
    x += indent;
    if (text.look->centred) x += std::max(0.0, (text.width - indent - line.width) / 2);
    // `top` grows downwards but PDF's y upwards: top 56.7 and ascent 10.7 on a page of 842 give
    // 774.6.
    const double baseline = frame_.page_height - (top + text.ascent);
    content_ += "1 0 0 1 ";
    append_pdf_number(content_, x);
    content_ += ' ';
    append_pdf_number(content_, baseline);
    content_ += " Tm\n";
    const qsizetype bold_end = text.look->bold ? text.text.size() : text.bold_end;
    show(text.text, line.from, line.to, bold_end, text.look->size);
}

// The glyphs of [from, to), one string for each run of one font.
void PdfPageWriter::show(const QString& text, qsizetype from, qsizetype to, qsizetype bold_end, double size) {
    // At most four bytes a character (two escaped), and each run's operators.
    const qsizetype at = content_.size();
    // The glyphs go through a raw pointer, so this must be an upper bound; the 16 covers the
    // brackets and the Tj.
    content_.resize(at + 4 * (to - from) + 16);
    char* out = content_.data() + at;
    bool in_string = false;
    for (qsizetype i = from; i < to;) {
        int units = 1;
        const char32_t c = pdf_char_at(text, i, &units);
        const PdfFaces::Pick pick = faces_.pick(c, i < bold_end);
        if (pick.number != font_ || size != size_) {
            if (in_string) out = put_text(out, ") Tj\n");
            // The array grows here: `out` is taken anew.
            QByteArray choice = "/F" + QByteArray::number(pick.number + 1) + ' ';
            append_pdf_number(choice, size);
            choice += " Tf\n(";
            // Kept as an offset, since the resize may move the buffer.
            const qsizetype used = out - content_.constData();
            content_.resize(used + choice.size() + 4 * (to - i) + 16);
            out = put_text(content_.data() + used, choice);
            in_string = true;
            font_ = pick.number;
            size_ = size;
        } else if (!in_string) {
            *out++ = '(';
            in_string = true;
        }
        pick.font->use(pick.glyph, c);
        out = put_glyph(out, pick.glyph);
        i += units;
    }
    if (in_string) out = put_text(out, ") Tj\n");
    content_.resize(out - content_.constData());
}

char* PdfPageWriter::put_text(char* out, QByteArrayView text) {
    std::memcpy(out, text.data(), static_cast<size_t>(text.size()));
    return out + text.size();
}

// Two bytes of a glyph number in a literal string: brackets, the backslash
// and a carriage return (which a reader would turn into a line feed) escaped.
char* PdfPageWriter::put_glyph(char* out, quint16 glyph) {
    // High byte first: glyph 0x0128 ends in the code of an opening bracket and becomes the bytes
    // 01 5C 28.
    for (const char byte : {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)}) {
        switch (byte) {
        case '(': case ')': case '\\': *out++ = '\\'; *out++ = byte; break;
        case '\r': *out++ = '\\'; *out++ = 'r'; break;
        default: *out++ = byte;
        }
    }
    return out;
}

void PdfPageWriter::end_page() {
    if (!open_) return;
    open_ = false;
    content_ += "ET\n";
    const int page = page_objects_.back();
    const int content = pdf_.reserve();
    pdf_.write_stream(content, "", content_);
    // The page size and the fonts are inherited from the page tree, which must therefore carry
    // both.
    pdf_.write_object(page, "<< /Type /Page /Parent " + QByteArray::number(pages_) + " 0 R /Contents " +
                                QByteArray::number(content) + " 0 R >>");
}
