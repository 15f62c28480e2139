#pragma once

#include "document/report_document.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <vector>

// The saved form of a report: RTF 1.x readable by Word, LibreOffice and the
// like. Times New Roman 12 pt, one \par per paragraph, bold prefixes as bold
// groups, "\", "{" and "}" escaped, tabs as \tab. Every character outside
// ASCII is written as \uN, so Cyrillic and any other script survive whatever
// code page the reader assumes; readers that do not know \u get the fallback
// in the declared code page 1251 (the one of the program's Russian texts), or
// "?" for characters it lacks. A document with a title or headings
// (ParagraphStyle) gets a stylesheet: "Title", "heading 1" and "heading 2",
// the headings with their outline levels (\outlinelevel0, \outlinelevel1),
// so the navigator of Word or LibreOffice lists them; a document of body
// paragraphs is written without one, as it always was.

// The page: A4 with margins of 2 cm, the page number centred in the footer.
// A non-empty `title` goes into the information block as the document's title.

// Writes the whole document as RTF to `device`; false when a write fails.
bool write_rtf(QIODevice& device, const std::vector<Paragraph>& paragraphs,
               const QString& title = QString());

// The whole document as RTF bytes (pure ASCII).
QByteArray rtf_bytes(const std::vector<Paragraph>& paragraphs, const QString& title = QString());

// Writes the RTF to `path` through a SafeFile: every write checked, synced,
// then renamed over the target, so a failure (a full disk included) never
// leaves a damaged or half-written file. Throws FileError naming the file and
// the reason in Russian.
void save_rtf(const std::vector<Paragraph>& paragraphs, const QString& path,
              const QString& title = QString());
// The same for a whole document, with its title.
void save_rtf(const ReportDocument& document, const QString& path);
