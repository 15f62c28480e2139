#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>
#include <vector>

// The character sets a GEDCOM file is read in.
enum class GedcomEncoding { Ascii, Utf8, Utf16LE, Utf16BE, Ansel, Cp1251, Koi8r, Ibm866, Cp1252, Cp1250, Cp437 };

// Name shown to the user ("UTF-8", "Windows-1251", ...).
QString encoding_name(GedcomEncoding encoding);

// The character set the user asks for: the automatic choice or one set.
// UTF-16 reads little- or big-endian as the byte-order mark (or the zero
// bytes of the ASCII text) says, little-endian when nothing tells.
enum class EncodingChoice { Auto, Cp1251, Utf8, Utf16, Ansel, Koi8r, Ibm866, Cp1252, Cp1250 };

struct EncodingChoiceInfo {
    EncodingChoice choice;
    const char* cli_name;  // "windows-1251"
    const char* caption;   // shown in the window (UTF-8)
};
// Every choice, the automatic one first, in the order the window lists them.
std::span<const EncodingChoiceInfo> encoding_choices();
// The choice a command-line name stands for (any letter case), if any.
std::optional<EncodingChoice> encoding_choice_named(const QString& name);

// Chooses the character set of a whole file's bytes, in this order:
//   1. a byte-order mark (UTF-8, UTF-16 LE/BE), or UTF-16 recognised by the
//      zero bytes of its ASCII text when the mark is missing;
//   2. UTF-8 with at least one non-ASCII byte, when the file is valid UTF-8
//      (a character split between a line and its CONC continuation still
//      counts as valid) or its well-formed multi-byte characters number at
//      least a hundred times its invalid bytes;
//   3. ANSEL when the header declares it and the bytes do not contradict it
//      (runs of three or more bytes at or above 0xC0 are Cyrillic words of a
//      Windows-1251 file, not ANSEL);
//   4. KOI8-R, IBM866, Windows-1252, Windows-1250 or the DOS code page 437
//      when the charset detector (and for DOS files the header) names it and
//      the byte statistics agree; otherwise Windows-1251.
// A file of ASCII bytes only is Ascii.
GedcomEncoding detect_encoding(const QByteArray& bytes);

// The character set to read `bytes` in when the user chose `choice`.
GedcomEncoding resolve_encoding(const QByteArray& bytes, EncodingChoice choice);

// UTF-16 recognised by its byte-order mark, or by the zero bytes of its
// ASCII text when the mark is missing.
std::optional<GedcomEncoding> utf16_encoding(const QByteArray& bytes);

// A decoded file, with the places where UTF-8 bytes were invalid.
struct DecodedText {
    QString text;
    // The number of invalid bytes of a UTF-8 file, each now one U+FFFD.
    qint64 invalid_count = 0;
    // Positions in `text` of such U+FFFD characters, in increasing order: the
    // first one after each line end (CR or LF), so that the list stays as
    // short as the lines it names.
    std::vector<qsizetype> invalid_bytes;
};

// Decodes `bytes` in `encoding`: the byte-order mark is dropped, and in UTF-8
// a character split across a line end and the following CONC line is moved
// whole to the end of the first line. Never fails: in UTF-8 every byte that
// begins no well-formed character becomes one U+FFFD (and is listed).
DecodedText decode_gedcom_text(const QByteArray& bytes, GedcomEncoding encoding);
// The same, the text alone.
QString decode_gedcom(const QByteArray& bytes, GedcomEncoding encoding);

// In UTF-8 bytes, moves the continuation bytes of a character that a line end
// split from its lead bytes back before that line end, when the next line is
// a CONC line beginning with them. Other bytes are left alone.
QByteArray join_split_utf8(const QByteArray& bytes);
