#pragma once

#include <QString>

// Data in the wiki form of a report: names, date texts, places, occupations
// and notes come from the GEDCOM file and may hold characters that MediaWiki
// reads as markup ("|}" ends the table, "== x ==" makes a heading,
// "[[...]]" a link, "||" splits a cell).
//
// Returns `text` with every line that could be read as markup written as
// <nowiki>line</nowiki>, its "&", "<" and ">" as "&amp;", "&lt;", "&gt;". A
// line could be read as markup when it holds one of | { } [ ] < > & or one of
// the pairs '' ~~ __, or when it begins with a blank or tab (MediaWiki shows
// such a line as a preformatted block) or with one of = * # : ; ! -. Lines are separated by CR LF, LF or CR (each of
// which starts a new paragraph of the report); the separators stay as they
// are, and lines without such characters are left as they are. Inside a
// nowiki line "||" is written as "|</nowiki><nowiki>|": the same text, which
// no reader can take for a cell separator.
QString wiki_data(const QString& text);
