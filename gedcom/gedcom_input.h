#pragma once

#include "gedcom/encoding.h"

#include <QByteArray>
#include <QString>

// The lines of one GEDCOM file, decoded and brought to canonical columns, read
// one after the other.
//
// Line ends: LF or CR LF end a line; a lone CR is dropped, except in a file
// whose lone CRs outnumber its LFs (classic Mac exporters), where a CR alone
// ends a line too. A Ctrl-Z character ends the file.
//
// Canonical columns: white space before the level is removed; the blanks
// between the level, the record's id (a token "@...@") and the tag become one
// blank; the tag is upper-cased. The blank after the tag and the value behind
// it are never touched. A line whose level has more than one digit is left as
// it is (after its leading white space is removed).
class GedcomInput {
public:
    // Reads and decodes the whole file. Throws FileError when the file cannot
    // be read, GedcomError when it is empty, binary (holds NUL characters), or
    // has no level-0 line at all.
    static GedcomInput open_file(const QString& path);
    // The same for bytes in memory; `name` stands for the file in messages.
    static GedcomInput from_bytes(const QByteArray& bytes, const QString& name);

    const QString& name() const { return name_; }
    GedcomEncoding encoding() const { return encoding_; }

    // Reads the next line; false (and an empty line) once every line was read.
    bool read_line(QString& line);
    // True when no line is left to read.
    bool at_end() const { return pos_ >= text_.size(); }
    // Line number in the file of the line read last (1 for the first line).
    qint64 line_number() const { return line_no_; }
    // Starts again at the first line.
    void rewind();
    // How far reading has come: characters read so far, of all the file's.
    qsizetype position() const { return pos_; }
    qsizetype size() const { return text_.size(); }

    // Brings one line to canonical columns (see above), in place.
    static void canonicalise(QString& line);

private:
    GedcomInput(QString text, QString name, GedcomEncoding encoding);
    void check_is_gedcom();

    QString text_;
    QString name_;
    GedcomEncoding encoding_;
    bool cr_ends_lines_ = false;
    qsizetype pos_ = 0;
    qint64 line_no_ = 0;
};
