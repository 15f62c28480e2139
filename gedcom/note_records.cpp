#include "gedcom/note_records.h"

namespace {

// The id and the tag of a level-0 line "0 @id@ TAG ...": the tag starts after
// the id's closing "@" and one blank.
bool note_header(const QString& line, QStringView* id, qsizetype* value_at) {
    if (line.size() < 3 || line[2] != u'@') return false;
    const qsizetype close = line.indexOf(u'@', 3);
    if (close < 0) return false;
    const QStringView rest = QStringView(line).mid(close + 1);
    // A shared note of GEDCOM 7 ("0 @N1@ SNOTE text") is read as a NOTE record.
    const qsizetype tag_size = rest.startsWith(u" SNOTE") ? 6 : rest.startsWith(u" NOTE") ? 5 : 0;
    if (tag_size == 0 || (rest.size() > tag_size && rest[tag_size] != u' ')) return false;
    *id = QStringView(line).mid(3, close - 3);
    *value_at = close + 2 + tag_size;  // after " NOTE " or " SNOTE "
    return true;
}

}  // namespace

void NoteRecords::take(const QString& line) {
    if (line.startsWith(u'0')) {
        finish();
        QStringView id;
        qsizetype value_at = 0;
        if (!note_header(line, &id, &value_at)) return;
        in_note_ = true;
        id_ = id.toString();
        text_ = value_at < line.size() ? line.mid(value_at) : QString();
        return;
    }
    if (!in_note_) return;
    // A line without a level number (a raw line break in the text) continues
    // the text on a new line.
    if (!line.isEmpty() && (line[0] < u'0' || line[0] > u'9')) {
        if (!line.trimmed().isEmpty()) text_.append(u"\r\n").append(line);
        return;
    }
    if (line.size() < 6 || line[0] != u'1' || line[1] != u' ') return;
    const QStringView tag = QStringView(line).mid(2, 4);
    const QStringView value = line.size() > 7 ? QStringView(line).mid(7) : QStringView();
    if (tag == u"CONC") text_ += value;
    else if (tag == u"CONT") text_.append(u"\r\n").append(value);
}

void NoteRecords::finish() {
    if (!in_note_) return;
    in_note_ = false;
    if (!texts_.contains(id_)) texts_.insert(id_, text_);
}

const QString* NoteRecords::text(QStringView id) const {
    const auto it = texts_.constFind(id.toString());
    return it == texts_.cend() ? nullptr : &it.value();
}
