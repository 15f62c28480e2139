#pragma once

#include "document/report_document.h"

#include <QString>

class UserServices;

// Writes a report document as a PDF to print: A4 pages with margins of 2 cm,
// the report's serif font (Times New Roman where installed, else a serif
// with the same metrics), bold prefixes, the title first, headings kept with
// what follows them, the page number centred at the foot of each page and
// the document's title as a running head from the second page on. An index
// of names or places is set in two columns, and each group of its keys gets
// the pages on which those entries start (" (с. 1, 3)"). The file carries an
// outline (the title, each top heading), the title and the program in its
// metadata, and identifies itself as PDF/A-1b, with its fonts embedded.
// A character the serif lacks is drawn from another TrueType family of the
// system that has it; one that no such family has is left blank.
//
// Pages are written one after another as they are laid out: memory does not
// grow with their number. The file goes through a SafeFile: any failure or a
// cancel leaves no file and any old one as it was.
namespace pdf_writer {

// Writes `document` to `path`. `ui` (may be null) is shown the progress and
// asked whether to cancel; a cancel throws Cancelled, a failed write
// FileError naming the file. Needs a QGuiApplication (fonts).
void save_pdf(const ReportDocument& document, const QString& path, UserServices* ui);

}  // namespace pdf_writer
