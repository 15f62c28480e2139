#pragma once

#include "gedcom/encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The lines of one GEDCOM file, decoded and brought to canonical columns, read
// one after the other.
//
// Line ends: LF or CR LF end a line; a lone CR is dropped, except in a file
// whose lone CRs outnumber its LFs (classic Mac exporters), where a CR alone
// ends a line too. A Ctrl-Z character ends the file where nothing but Ctrl-Z,
// blanks, tabs and line ends follows it; any other Ctrl-Z is removed from its
// line (the rest of the line stays on it) with a warning.
//
// Canonical columns: white space before the level is removed; the blanks
// between the level, the record's id (a token "@...@") and the tag become one
// blank; the tag is upper-cased. The blank after the tag and the value behind
// it are never touched. A line whose level has more than one digit is left as
// it is (after its leading white space is removed).
class GedcomInput {
public:
    // Throws FileError unless `path` names a regular file (or a link to one):
    // a missing file is "не найден"; a directory, device, pipe or socket is
    // refused before anything opens it, so that nothing can block or grow
    // without end.
    static void check_regular_file(const QString& path);
    // Reads and decodes the whole file in the character set `choice` gives.
    // Throws FileError when the file is not a regular file or cannot be read
    // or changed its size or modification time while it was read,
    // GedcomError when it is empty, binary (holds NUL characters), or has no
    // level-0 line at all.
    static GedcomInput open_file(const QString& path, EncodingChoice choice = EncodingChoice::Auto);
    // The same for bytes in memory; `name` stands for the file in messages.
    static GedcomInput from_bytes(const QByteArray& bytes, const QString& name,
                                  EncodingChoice choice = EncodingChoice::Auto);

    const QString& name() const { return name_; }
    GedcomEncoding encoding() const { return encoding_; }
    // What the user should know of the file's text although it was read:
    // Ctrl-Z characters removed, invalid UTF-8 bytes replaced (with their
    // lines). Empty when there is nothing to say.
    const QStringList& warnings() const { return warnings_; }

    // Reads the next line in canonical columns, in a GEDCOM 7 file with the
    // doubled "@" at the start of its value made one; false (and an empty
    // line) once every line was read.
    bool read_line(QString& line);
    // True when no line is left to read.
    bool at_end() const { return pos_ >= text_.size(); }
    // Line number in the file of the line read last (1 for the first line).
    qint64 line_number() const { return line_no_; }
    // The number of the file's last line when the file does not end with a
    // "0 TRLR" line (blank lines after it aside): a file cut short, or one
    // whose exporter left the trailer out. Nothing for a complete file.
    std::optional<qint64> missing_trailer_line() const;
    // Test seam: called after the file's bytes were read and before the file
    // is looked at again for a change during the read; nullptr for none.
    static void set_after_read_hook(void (*hook)(const QString& path));

    // Starts again at the first line.
    void rewind();
    // How far reading has come: characters read so far, of all the file's.
    qsizetype position() const { return pos_; }
    qsizetype size() const { return text_.size(); }

    // Brings one line to canonical columns (see above), in place.
    static void canonicalise(QString& line);

private:
    GedcomInput(DecodedText decoded, QString name, GedcomEncoding encoding);
    std::vector<qsizetype> handle_ctrl_z();
    std::vector<qint64> lines_at(const std::vector<qsizetype>& sorted_positions) const;
    void check_is_gedcom();
    void detect_version();

    QString text_;
    QString name_;
    GedcomEncoding encoding_;
    QStringList warnings_;
    bool cr_ends_lines_ = false;
    bool gedcom7_ = false;  // the header says "2 VERS 7..." under "1 GEDC"
    qsizetype pos_ = 0;
    qint64 line_no_ = 0;
};
