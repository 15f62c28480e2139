#include "export/qt_text_writer.h"

#include "base/code_points.h"
#include "base/errors.h"
#include "base/safe_file.h"
#include "base/xml_text.h"
#include "document/save_phrases.h"

#include <QBuffer>
#include <QDir>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace qt_text_writer {
namespace {

// The report's base font, Times New Roman 12 points; bold changes the weight only.
QTextCharFormat base_format() {
    QTextCharFormat f;
    // Qt's OpenDocument writer reads the single family, its HTML writer the list.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    f.setFontFamily(QStringLiteral("Times New Roman"));
    QT_WARNING_POP
    f.setFontFamilies({QStringLiteral("Times New Roman")});
    f.setFontPointSize(12);
    return f;
}

// The heading level a role takes in Qt's document (its HTML writer turns it
// into <h1>..<h3>): the title 1, the headings below it 2 and 3; 0 for body text.
int heading_level(ParagraphStyle style) {
    switch (style) {
    case ParagraphStyle::title: return 1;
    case ParagraphStyle::heading1: return 2;
    case ParagraphStyle::heading2: return 3;
    case ParagraphStyle::body: break;
    }
    return 0;
}

// A paragraph with a role: its heading level, bold, a size of its own.
void insert_role(QTextCursor& cursor, const Paragraph& p, const QString& text, const QTextCharFormat& plain) {
    const int level = heading_level(p.style);
    QTextBlockFormat block = cursor.blockFormat();
    block.setHeadingLevel(level);
    if (p.style == ParagraphStyle::title) block.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(block);
    QTextCharFormat format = plain;
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(level == 1 ? 18 : level == 2 ? 16 : 14);
    cursor.setBlockCharFormat(format);
    cursor.insertText(text, format);
}

// The HTML page gets its title elsewhere, and its text without the
// characters XML cannot carry, which an HTML reader takes for errors.
void fill(QTextDocument& out, const ReportDocument& document, bool html) {
    auto text_of = [html](const QString& text) { return html ? xml_cleaned(text) : text; };
    if (!html && !document.title().isEmpty())
        out.setMetaInformation(QTextDocument::DocumentTitle, document.title());
    const QTextCharFormat plain = base_format();
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCursor cursor(&out);
    cursor.beginEditBlock();
    bool first = true;
    bool after_role = false;
    for (const Paragraph& p : document.paragraphs()) {
        // A block after a title or heading must not inherit its heading level.
        if (!first && after_role) cursor.insertBlock(QTextBlockFormat());
        else if (!first) cursor.insertBlock();
        first = false;
        after_role = p.style != ParagraphStyle::body;
        if (after_role) {
            insert_role(cursor, p, text_of(p.text), plain);
            continue;
        }
        cursor.setBlockCharFormat(plain);
        const int split = code_points::utf16_offset(p.text, p.bold_length);
        if (split > 0) cursor.insertText(text_of(p.text.left(split)), bold);
        cursor.insertText(text_of(p.text.mid(split)), plain);
    }
    cursor.endEditBlock();
}

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw FileError(save_phrases::save_failed(QDir::toNativeSeparators(path), reason));
}

// Qt's HTML writer puts the title into <title> as it stands, so a name such
// as "</title><script>" would become markup: the title is left out of Qt's
// document and written here, escaped, as the first element of <head>.
void put_html_title(QByteArray& html, const QString& title) {
    if (title.isEmpty()) return;
    const QByteArray head("<head>");
    const qsizetype at = html.indexOf(head);
    if (at < 0) return;
    html.insert(at + head.size(), "<title>" + xml_cleaned(title).toHtmlEscaped().toUtf8() + "</title>");
}

void write_with_qt(const ReportDocument& document, const QString& path, const char* writer_format) {
    const bool html = QByteArrayView(writer_format) == "html";
    QTextDocument text;
    fill(text, document, html);
    // Qt's writer closes the device it wrote to, which a save file must not
    // be: it writes into memory, and the bytes go to the file in one piece.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextDocumentWriter writer(&buffer, QByteArray(writer_format));
        if (!writer.write(&text)) fail(path, QStringLiteral("документ не удалось преобразовать"));
    }
    if (html) put_html_title(bytes, document.title());
    write_file_safely(path, bytes);
}

}  // namespace

void save_html(const ReportDocument& document, const QString& path, UserServices*) {
    write_with_qt(document, path, "html");
}

void save_text(const ReportDocument& document, const QString& path, UserServices*) {
    write_with_qt(document, path, "plaintext");
}

}  // namespace qt_text_writer
