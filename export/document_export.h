#pragma once

#include "document/report_document.h"

#include <QString>
#include <span>

class UserServices;

// Saving a report document under a name of the user's choice ("Сохранить
// как…", `tarvenga-cli --out`). The format follows the file's extension:
// .rtf through the program's own RTF writer (the same file as out.rtf);
// .odt (OpenDocument text) as a complete package of its own
// (document/odt_package.h); .html/.htm and .txt through Qt's document writer
// (qt_text_writer.h); .pdf through the program's own paginator
// (pdf/pdf_writer.h), which needs a QGuiApplication.
// This part links Qt Gui (for its text document classes) and is kept apart
// from the core, which links Qt Core only.
namespace document_export {

enum class Format { rtf, odt, html, text, pdf, unknown };

// What every format's writer does: writes `document` to `path` through a
// temporary file renamed over the target when complete, or throws FileError
// naming the file (Cancelled when `ui`, which may be null, asks to stop a
// long save); no file is left behind then.
using Writer = void (*)(const ReportDocument& document, const QString& path, UserServices* ui);

// One format of the save dialog: its extension, its filter and its writer.
struct FileFormat {
    Format format;
    const char* extension;  // without the dot
    const char* filter;     // "Name (*.ext)"
    Writer write;
};

// The formats, RTF first.
std::span<const FileFormat> formats();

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
