#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A settings file in the Windows profile layout ("[Section]" lines and
// "key=value" lines), read and rewritten without disturbing what it does not
// change: comments, blank lines, foreign sections and keys, the spelling of
// names and the line ends stay as they were.
//
// Section and key names are matched without regard to case; the first
// section of a name and the first key of a name inside it count, as with
// the Windows profile functions. Values are trimmed of surrounding blanks,
// and one pair of matching quotes around a value is dropped.
class IniFile {
public:
    // The longest value handed out, in characters; longer ones are cut.
    static constexpr int kMaxValueLength = 2047;

    // An empty file (what a missing or unreadable file reads as).
    IniFile() = default;

    // The encodings a settings file is read in and written back in.
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp1251 };

    // Reads `path`: UTF-16 when it begins with a UTF-16 byte order mark, UTF-8
    // when the bytes are valid UTF-8 (a BOM is kept for the rewrite), otherwise
    // Windows-1251. A missing or unreadable file gives an empty one.
    static IniFile read(const QString& path);
    // Parses the bytes of a settings file as `read` does.
    static IniFile from_bytes(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;

    // Stores `value` under `key`: an existing key line is rewritten in its
    // place (left as it is when the value is unchanged); a missing key is added
    // after the last key of the section; a missing section is added at the end
    // of the file.
    void set_value(const QString& section, const QString& key, const QString& value);

    // The whole file in the encoding it was read in (a new file: UTF-8), with
    // the line ends it was read with (CR LF for lines of a file that had
    // none). Lines never changed come out as the bytes they were read from.
    // A Windows-1251 file given a value the code page cannot hold is written
    // as UTF-8 with a BOM instead, so that the value is not lost.
    QByteArray to_bytes() const;
    Encoding encoding() const { return encoding_; }

    // Writes the file through a SafeFile (temporary file, checked writes,
    // sync, rename), so a failed write leaves the old file whole; nothing is
    // written when the file on disk already holds these bytes. False with the
    // whole message ("Не удалось записать файл «…»: …") in `error`.
    bool write(const QString& path, QString* error) const;

private:
    struct Line {
        QString text;   // without its line end
        QString end;    // "\r\n", "\n", "\r" or "" for a last line without one
    };
    struct Location {
        int header = -1;   // index of the "[Section]" line
        int last_key = -1; // index of the section's last key line (or its header)
    };

    Location find_section(const QString& section) const;
    int find_key(const Location& where, const QString& key) const;
    int section_end(int header) const;
    void insert_line(int index, const QString& text);

    std::vector<Line> lines_;
    QString new_line_end_ = QStringLiteral("\r\n");
    Encoding encoding_ = Encoding::Utf8;
    QByteArray odd_tail_;   // a last byte a UTF-16 file had over, kept as it was
    QByteArray kept_head_;  // a UTF-8 mark before Windows-1251 text, kept as it was
};
