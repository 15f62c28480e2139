#pragma once

#include "document/report_document.h"

#include <QString>

class UserServices;

// HTML and plain text through Qt's text document: the paragraphs with their
// bold prefixes, titles and headings as heading levels (<h1>..<h3>), Times
// New Roman 12 pt. The HTML's <title> is the document's title, escaped.
// Both throw FileError naming the file when the conversion or the write
// fails; the file goes through a SafeFile.
namespace qt_text_writer {

void save_html(const ReportDocument& document, const QString& path, UserServices* ui);
void save_text(const ReportDocument& document, const QString& path, UserServices* ui);

}  // namespace qt_text_writer
