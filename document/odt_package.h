#pragma once

#include "document/report_document.h"

#include <QByteArray>
#include <QString>
#include <vector>

// An OpenDocument text (.odt) of report paragraphs as one complete package:
// the uncompressed `mimetype` first, then content.xml (the paragraphs, each
// bold prefix as a bold span), styles.xml (the report's base font, Times New
// Roman 12 pt, on an A4 page with 2 cm margins and the page number in the
// footer, as out.rtf has them), meta.xml (the title and the writing program)
// and META-INF/manifest.xml listing them. A title is a paragraph of the
// style "Title", headings are heading paragraphs (text:h) of "Heading 1" and
// "Heading 2" with their outline levels; their styles are written only when
// the document has such paragraphs. Word processors and converters
// that insist on every part (pandoc) read it as well as those that do not.
QByteArray odt_package(const std::vector<Paragraph>& paragraphs, const QString& title);
