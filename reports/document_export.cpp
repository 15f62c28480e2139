#include "reports/document_export.h"

#include "base/errors.h"
#include "base/code_points.h"
#include "base/safe_file.h"
#include "base/xml_text.h"
#include "reports/odt_package.h"
#include "reports/pdf_writer.h"
#include "reports/phrases.h"
#include "reports/rtf_writer.h"

#include <QBuffer>
#include <exception>
#include <QDir>
#include <QFileInfo>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace document_export {
namespace {

struct Kind {
    Format format;
    const char* extension;
    const char* filter;
    const char* writer;  // Qt's writer format; none for RTF
};

constexpr Kind kKinds[] = {
    {Format::rtf, "rtf", "RTF (*.rtf)", nullptr},
    {Format::odt, "odt", "OpenDocument (*.odt)", nullptr},  // odt_package
    {Format::html, "html", "HTML (*.html *.htm)", "html"},
    {Format::text, "txt", "Текст (*.txt)", "plaintext"},
    {Format::pdf, "pdf", "PDF (*.pdf)", nullptr},  // pdf_writer
};

const Kind* kind_of(Format format) {
    for (const Kind& k : kKinds)
        if (k.format == format) return &k;
    return nullptr;
}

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
    throw FileError(phrases::save_failed(QDir::toNativeSeparators(path), reason));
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

Format format_of(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"htm") return Format::html;
    for (const Kind& k : kKinds)
        if (suffix == QLatin1String(k.extension)) return k.format;
    return Format::unknown;
}

QString dialog_filters() {
    QStringList filters;
    for (const Kind& k : kKinds) filters << QString::fromUtf8(k.filter);
    return filters.join(QStringLiteral(";;"));
}

QString extension_of_filter(const QString& filter) {
    for (const Kind& k : kKinds)
        if (filter == QString::fromUtf8(k.filter)) return QString::fromLatin1(k.extension);
    return QStringLiteral("rtf");
}

void save_as(const ReportDocument& document, const QString& path, UserServices* ui) {
    const Format format = format_of(path);
    if (format == Format::pdf) {
        pdf_writer::save_pdf(document, path, ui);
        return;
    }
    if (format == Format::rtf) {
        save_rtf(document.paragraphs(), path, document.title());
        return;
    }
    if (format == Format::odt) {
        QByteArray package;
        try {
            package = odt_package(document.paragraphs(), document.title());
        } catch (const std::exception& e) {
            fail(path, QString::fromUtf8(e.what()));
        }
        write_file_safely(path, package);
        return;
    }
    const Kind* kind = kind_of(format);
    if (!kind)
        fail(path, QStringLiteral("неизвестный формат; годятся файлы .rtf, .odt, .html, .txt и .pdf"));
    write_with_qt(document, path, kind->writer);
}

}  // namespace document_export
