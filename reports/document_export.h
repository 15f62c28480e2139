#pragma once

#include "reports/report_document.h"

#include <QString>

class UserServices;

// Saving a report document under a name of the user's choice ("Сохранить
// как…", `tarvenga-cli --out`). The format follows the file's extension:
// .rtf through the program's own RTF writer (the same file as out.rtf);
// .odt (OpenDocument text) as a complete package of its own (odt_package.h);
// .html/.htm and .txt through Qt's document writer; .pdf through the
// program's own paginator (pdf_writer.h), which needs a QGuiApplication.
// This part links Qt Gui (for its text document classes) and is kept apart
// from the core, which links Qt Core only.
namespace document_export {

enum class Format { rtf, odt, html, text, pdf, unknown };

// The format the extension of `path` names, ignoring case.
Format format_of(const QString& path);

// The name filters of a save dialog, RTF first, each "Name (*.ext)".
QString dialog_filters();
// The extension (without the dot) of a filter out of dialog_filters().
QString extension_of_filter(const QString& filter);

// Writes `document` (its paragraphs, bold prefixes and title) to `path`
// through a temporary file renamed over the target when complete. Throws
// FileError naming the file: for an unknown extension, or with the system's
// reason when writing fails. `ui` (may be null) is shown the progress of a
// long save (PDF) and may cancel it: Cancelled is thrown and no file is left.
void save_as(const ReportDocument& document, const QString& path, UserServices* ui = nullptr);

}  // namespace document_export
