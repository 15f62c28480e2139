#pragma once

#include <QString>

// Notes some programs export as HTML ("<p>Родился в Москве.</p>", "&nbsp;")
// become plain text: tags are removed, "<br>" and the end of a paragraph,
// block or list item become a line break (CR LF), character entities are
// decoded. Line breaks the note already had stay.

// True when `text` holds at least one tag of the kinds such notes are made of
// (p, br, div, span, b, i, u, font, a, ul, ol, li, h1-h6, strong, em).
bool looks_like_html(QStringView text);

// The plain text of an HTML note; line breaks at its end are dropped.
QString html_to_text(QStringView text);

// Replaces the part of `note` from `from` on by its plain text when it looks
// like HTML.
void clean_html_note(QString& note, qsizetype from);
