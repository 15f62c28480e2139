#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The character sets a GEDCOM file is read in.
enum class GedcomEncoding { Ascii, Utf8, Utf16LE, Utf16BE, Ansel, Cp1251, Koi8r, Ibm866, Cp1252 };

// Name shown to the user ("UTF-8", "Windows-1251", ...).
QString encoding_name(GedcomEncoding encoding);

// Chooses the character set of a whole file's bytes, in this order:
//   1. a byte-order mark (UTF-8, UTF-16 LE/BE), or UTF-16 recognised by the
//      zero bytes of its ASCII text when the mark is missing;
//   2. valid UTF-8 with at least one non-ASCII byte (a character split
//      between a line and its CONC continuation still counts as valid);
//   3. ANSEL when the header declares it and the bytes do not contradict it
//      (runs of three or more bytes at or above 0xC0 are Cyrillic words of a
//      Windows-1251 file, not ANSEL);
//   4. KOI8-R, IBM866 or Windows-1252 when the charset detector names it and
//      the byte statistics agree; otherwise Windows-1251.
// A file of ASCII bytes only is Ascii.
GedcomEncoding detect_encoding(const QByteArray& bytes);

// UTF-16 recognised by its byte-order mark, or by the zero bytes of its
// ASCII text when the mark is missing.
std::optional<GedcomEncoding> utf16_encoding(const QByteArray& bytes);

// Decodes `bytes` in `encoding`: the byte-order mark is dropped, and in UTF-8
// a character split across a line end and the following CONC line is moved
// whole to the end of the first line. Never fails: invalid sequences become
// U+FFFD.
QString decode_gedcom(const QByteArray& bytes, GedcomEncoding encoding);

// In UTF-8 bytes, moves the continuation bytes of a character that a line end
// split from its lead bytes back before that line end, when the next line is
// a CONC line beginning with them. Other bytes are left alone.
QByteArray join_split_utf8(const QByteArray& bytes);
