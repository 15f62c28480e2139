#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// The texts of the NOTE records of one file ("0 @N3@ NOTE text"), by id, so
// that a note written as a pointer ("1 NOTE @N3@") can be replaced by the
// text it points to, wherever the record stands in the file.
//
// A record's text is the value after "NOTE " on its level-0 line, then each
// of its level-1 CONC lines appended and each of its level-1 CONT lines added
// after CR LF, wherever they stand in the record; a line without a level
// number is added after CR LF too. Shared notes ("0 @N1@ SNOTE text") are
// NOTE records. When two NOTE records share an id, the first one counts.
class NoteRecords {
public:
    // Takes the lines of the file in order (canonical columns).
    void take(const QString& line);
    // Ends the last record; call once after the last line.
    void finish();
    // The text of the NOTE record `id` (the text between the "@"s), or
    // nullptr when the file has no such record.
    const QString* text(QStringView id) const;

private:
    QHash<QString, QString> texts_;
    QString id_;
    QString text_;
    bool in_note_ = false;
};
