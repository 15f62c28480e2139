/*
 * Saves a report to a file in the format its path's extension names. One table ties each format to
 * its extension, dialog filter and writing function, and the lookups by path, filter and format
 * all walk it. Saving goes from path to format to table row, then calls that row's function.
 */
#include "export/document_export.h"

#include "base/errors.h"
#include "base/safe_file.h"
#include "document/odt_package.h"
#include "document/rtf_writer.h"
#include "document/save_phrases.h"
#include "export/pdf/pdf_writer.h"
#include "export/qt_text_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <exception>

namespace document_export {
namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw FileError(save_phrases::save_failed(QDir::toNativeSeparators(path), reason));
}

void save_rtf_file(const ReportDocument& document, const QString& path, UserServices*) { save_rtf(document, path); }

// The package is complete in memory before the file is touched, so an error while building it
// leaves an existing file as it was.
void save_odt_file(const ReportDocument& document, const QString& path, UserServices*) {
    QByteArray package;
    try {
        package = odt_package(document.paragraphs(), document.title());
    } catch (const std::exception& e) {
        fail(path, QString::fromUtf8(e.what()));
    }
    // Stays outside the try, so an error from writing is not wrapped in a second "save failed"
    // message.
    write_file_safely(path, package);
}

// Every format a report can be saved in, RTF first (the dialog's default).
constexpr FileFormat kFormats[] = {
    {Format::rtf, "rtf", "RTF (*.rtf)", &save_rtf_file},
    {Format::odt, "odt", "OpenDocument (*.odt)", &save_odt_file},
    {Format::html, "html", "HTML (*.html *.htm)", &qt_text_writer::save_html},
    {Format::text, "txt", "Текст (*.txt)", &qt_text_writer::save_text},
    {Format::pdf, "pdf", "PDF (*.pdf)", &pdf_writer::save_pdf},
};

// Format::unknown has no row and gives nullptr.
const FileFormat* format_entry(Format format) {
    for (const FileFormat& f : kFormats)
        if (f.format == format) return &f;
    return nullptr;
}

}  // namespace

std::span<const FileFormat> formats() { return kFormats; }

// The suffix is what follows the last dot, in any letter case: "report.v2.ODT" gives "odt". A row
// holds one extension, so "htm" is matched apart.
Format format_of(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"htm") return Format::html;
    for (const FileFormat& f : kFormats)
        if (suffix == QLatin1String(f.extension)) return f.format;
    return Format::unknown;
}

QString dialog_filters() {
    QStringList filters;
    for (const FileFormat& f : kFormats) filters << QString::fromUtf8(f.filter);
    return filters.join(QStringLiteral(";;"));
}

// Compares the whole filter text, so it must come unchanged from dialog_filters(); anything else
// falls back to "rtf".
QString extension_of_filter(const QString& filter) {
    for (const FileFormat& f : kFormats)
        if (filter == QString::fromUtf8(f.filter)) return QString::fromLatin1(f.extension);
    return QStringLiteral("rtf");
}

void save_as(const ReportDocument& document, const QString& path, UserServices* ui) {
    const FileFormat* format = format_entry(format_of(path));
    // fail() never returns, so `format` is not null below.
    if (!format) fail(path, QStringLiteral("неизвестный формат; годятся файлы .rtf, .odt, .html, .txt и .pdf"));
    format->write(document, path, ui);
}

}  // namespace document_export
