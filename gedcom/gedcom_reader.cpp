#include "gedcom/gedcom_reader.h"

#include "base/errors.h"
#include "gedcom/import_context.h"
#include "base/dates.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/html_note.h"
#include "gedcom/id_map.h"
#include "gedcom/messages.h"
#include "gedcom/note_records.h"
#include "gedcom/row_writer.h"
#include "gedcom/split_name.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// A record whose lines hold more characters than this gets its note's room
// at once (a smaller one lets the note grow as usual).
constexpr qsizetype kLargeRecord = 1 << 16;

// The level of a line: its first character when that is a digit followed by
// a blank; -1 for any other line.
int level_of(const QString& line) {
    if (line.size() < 2 || line[1] != u' ' || line[0] < u'0' || line[0] > u'9') return -1;
    return line[0].unicode() - u'0';
}

QStringView tag_of(const QString& line) { return QStringView(line).mid(2, 4); }

// True for a line that begins with a level number: digits, then a blank or
// the end of the line.
bool has_level(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') ++i;
    return i > 0 && (i == line.size() || line[i] == u' ');
}

// Columns 3-6 packed into one number, so that a line's tag is compared with
// the tags the reader knows as integers (missing columns count as 0).
using TagKey = quint64;

constexpr TagKey key(const char (&tag)[5]) {
    TagKey k = 0;
    for (int i = 0; i < 4; ++i) k = (k << 16) | TagKey(static_cast<unsigned char>(tag[i]));
    return k;
}

TagKey key_of(const QString& line) {
    TagKey k = 0;
    for (qsizetype i = 2; i < 6; ++i) k = (k << 16) | (i < line.size() ? line[i].unicode() : 0);
    return k;
}
QString value_of(const QString& line) { return line.size() > 7 ? line.mid(7) : QString(); }
QStringView value_view(const QString& line) { return line.size() > 7 ? QStringView(line).mid(7) : QStringView(); }

// A NAME value names someone when it holds more than blanks, tabs, slashes
// and question marks ("/?/" is how some programs write an unknown name).
bool names_someone(const QString& line) {
    for (const QChar c : value_view(line))
        if (c != u' ' && c != u'\t' && c != u'/' && c != u'?') return true;
    return false;
}

// The id of a value that, trimmed of blanks, is a pointer "@X@"; empty for
// any other value.
QStringView pointer_id(QStringView value) {
    while (!value.isEmpty() && value.front() == u' ') value = value.mid(1);
    while (!value.isEmpty() && value.back() == u' ') value.chop(1);
    if (value.size() < 3 || value.front() != u'@' || value.back() != u'@') return {};
    const QStringView id = value.mid(1, value.size() - 2);
    return id.contains(u'@') ? QStringView() : id;
}

enum class Group { Other, Birth, Death, Residence };

Group group_of(TagKey tag) {
    if (tag == key("BIRT")) return Group::Birth;
    if (tag == key("DEAT")) return Group::Death;
    if (tag == key("RESI")) return Group::Residence;
    return Group::Other;
}

// Where the facts of an individual stand among its lines (-1: nowhere).
struct Facts {
    qsizetype first_name = -1;  // the first NAME group
    qsizetype name = -1;        // the first NAME group that names someone
    qsizetype birth_date = -1, birth_place = -1, death_date = -1, residence = -1, occupation = -1;
    bool births = false, deaths = false;
};

// The group being read: its kind and its first non-empty level-2 DATE and PLAC.
struct OpenGroup {
    Group kind = Group::Other;
    qsizetype date = -1, place = -1;

    // A later group overwrites what an earlier one of its kind gave, but only
    // with what it has: an undated birth keeps an earlier birth's date.
    void close(Facts& facts) const {
        if (kind == Group::Birth) {
            facts.births = true;
            if (date >= 0) facts.birth_date = date;
            if (place >= 0) facts.birth_place = place;
        } else if (kind == Group::Death) {
            facts.deaths = true;
            if (date >= 0) facts.death_date = date;
        } else if (kind == Group::Residence && place >= 0) {
            facts.residence = place;
        }
    }
};

}  // namespace

GedcomReader::GedcomReader(ImportContext& unit, GedcomInput& input, const IdMap& ids, RowWriter& writer,
                           FactWriter& facts)
    : facts_(ids, facts, ged_source_), unit_(unit), input_(input), ids_(ids), writer_(writer) {}

bool GedcomReader::read_line() {
    has_line_ = input_.read_line(cur_line_);
    return has_line_;
}

bool GedcomReader::begins_with(char16_t c) const {
    return !cur_line_.isEmpty() && cur_line_.front() == c;
}

QStringView GedcomReader::tag() const { return tag_of(cur_line_); }

// FAMC, HUSB and WIFE lines whose value is no pointer ("2 HUSB" above an AGE
// line) name nobody; they write nothing.
qint32 GedcomReader::reference(int set, const QString& line) const {
    IdMap::Set kind;
    if (!IdMap::is_reference(line, &kind)) return 0;
    return ids_.reference_number(static_cast<IdMap::Set>(set), IdMap::reference_id(line));
}

void GedcomReader::read_header() {
    ged_source_ = 0;
    read_line();
    // Some web exporters write no header: their first line is a record.
    const QString& first = cur_line_;
    if (!first.startsWith(QLatin1String("0 HEAD")) || (first.size() > 6 && first[6] != u' ')) return;
    read_line();
    // A record right after the header line is no header line: it is read.
    if (begins_with(u'0')) return;
    // The header's NAME line names the program that wrote the file; the search
    // stops at the header's end so that no record is passed over.
    while (read_line() && !begins_with(u'0')) {
        if (tag() != u"NAME") continue;
        const QString name = value_of(cur_line_);
        if (name == QLatin1String("Agelong Tree")) ged_source_ = 1;
        else if (name == QLatin1String("gwb2ged")) ged_source_ = 2;
        return;
    }
}

void GedcomReader::read_records() {
    while (has_line_) {
        if (!begins_with(u'0')) {
            read_line();
            continue;
        }
        if (input_.at_end()) break;  // the very last line starts no record
        // Between records nothing is half read: the place to stop when asked.
        unit_.ui.show_progress(input_.position(), input_.size());
        if (unit_.ui.cancel_requested()) throw Cancelled(gedcom_text::import_cancelled());
        load_record();
    }
}

void GedcomReader::load_record() {
    if (IdMap::record_set(cur_line_) == IdMap::Persons) read_individual();
    const auto type = IdMap::record_set(cur_line_);
    if (type == IdMap::Families && has_line_ && !input_.at_end()) read_family();
    else if (type == IdMap::Sources && has_line_ && !input_.at_end()) read_source();
    else if (type != IdMap::Persons) read_line();
}

void GedcomReader::read_individual() {
    unit_.ui.set_status(gedcom_text::status_individual() + last_individual_number_);
    PersonRow row;
    row.n = ids_.header_number(IdMap::Persons, IdMap::header_id(cur_line_), input_.line_number());
    last_individual_number_ = QString::number(*row.n);
    const qsizetype count = read_record_lines();
    unit_.ui.process_messages();
    read_facts(count, row);
    const qint32 n = *row.n;
    writer_.insert(std::move(row));
    facts_.individual(n, lines_, line_nos_, count, fio_name_, fio_);
}

// Reads the lines up to the next level-0 line into `lines_`, each line
// straight into its slot; the level-0 line (or an empty line at the end of
// the file) is left in `cur_line`. Returns the count of the record's lines.
// A line without a level number is added to the line before it, after CR
// LF; a blank one is dropped.
qsizetype GedcomReader::read_record_lines() {
    qsizetype count = 0;
    for (;;) {
        if (count == qsizetype(lines_.size())) {
            lines_.emplace_back();
            line_nos_.push_back(0);
        }
        QString& slot = lines_[size_t(count)];
        has_line_ = input_.read_line(slot);
        if (!has_line_) {
            cur_line_.clear();
            return count;
        }
        if (slot.startsWith(u'0')) {
            cur_line_.swap(slot);
            return count;
        }
        if (count > 0 && !has_level(slot)) {
            if (!slot.trimmed().isEmpty()) lines_[size_t(count - 1)].append(kCrLf).append(slot);
            continue;
        }
        line_nos_[size_t(count)] = input_.line_number();
        ++count;
    }
}

// Each group (a level-1 line with the deeper lines after it) is handled by
// its tag, whatever groups came before it; FAMC and NOTE lines count at any
// level.
void GedcomReader::read_facts(qsizetype count, PersonRow& row) {
    Facts facts;
    OpenGroup group;
    note_.clear();
    // A huge note (hundreds of megabytes of CONC and CONT lines) is held
    // twice at most: its lines and the note being built from them. The note
    // gets its room at once, as no more than the record's lines, instead of
    // growing by copies; and the lines of a note on the person itself are
    // let go as soon as they are in it (nothing else reads them).
    qsizetype record_size = 0;
    for (qsizetype i = 0; i < count; ++i) record_size += lines_[size_t(i)].size();
    if (record_size > kLargeRecord) note_.reserve(record_size);
    bool notes_added = false;
    bool in_note = false;  // the CONC and CONT lines directly after an added note continue it
    int note_level = 0;    // the level of the NOTE line the note began with
    qsizetype note_start = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines_[size_t(i)];
        const int level = level_of(line);
        if (level < 0) continue;
        const TagKey tag = key_of(line);
        if (level == 1) {
            group.close(facts);
            group = OpenGroup{group_of(tag)};
            if (tag == key("NAME")) {
                if (facts.first_name < 0) facts.first_name = i;
                if (facts.name < 0 && names_someone(line)) facts.name = i;
            } else if (tag == key("SEX ")) {
                const QChar sex = line.size() > 6 ? line[6] : QChar();
                if (sex == u'M') row.sex = 0;
                else if (sex == u'F') row.sex = 1;
            } else if (tag == key("OCCU")) {
                facts.occupation = i;
            }
        } else if (level == 2 && group.kind != Group::Other && line.size() > 7) {
            if (tag == key("DATE") && group.date < 0) group.date = i;
            else if (tag == key("PLAC") && group.place < 0) group.place = i;
        }
        if (tag == key("FAMC")) {
            if (const qint32 famc = reference(IdMap::Families, line)) row.famc = famc;
        }
        if (tag == key("CONC") || tag == key("CONT")) {
            if (in_note) {
                if (tag == key("CONT")) note_ += kCrLf;
                note_ += value_view(line);
                if (note_level == 1 && level == 2) lines_[size_t(i)] = QString();
            }
            continue;
        }
        if (in_note) clean_html_note(note_, note_start);
        note_start = note_.size() + 2;  // after the CR LF a new note begins with
        // Notes on a birth are not the person's notes. A shared note
        // ("1 SNOTE @N1@") counts as a note.
        const bool note = tag == key("NOTE") || (tag == key("SNOT") && line.size() > 8 && line[6] == u'E' && line[7] == u' ');
        const QStringView value = tag == key("NOTE") ? value_view(line) : QStringView(line).mid(std::min<qsizetype>(8, line.size()));
        in_note = note && !(group.kind == Group::Birth && level > 1) && add_note(value);
        note_level = level;
        notes_added |= in_note;
    }
    group.close(facts);
    if (in_note) clean_html_note(note_, note_start);

    const qsizetype name = facts.name >= 0 ? facts.name : facts.first_name;
    fio_name_ = name;
    fio_.clear();
    if (name >= 0) {
        const NameParts parts = split_name(continued_line(name, count), ged_source_);
        fio_ = parts.fio();
        row.set(PersonRow::FIO, fio_);
        if (const auto f1 = parts.f1()) row.set(PersonRow::F1, *f1);
        if (const auto f2 = parts.f2()) row.set(PersonRow::F2, *f2);
    }
    if (facts.birth_date >= 0) {
        const QString raw = value_of(lines_[size_t(facts.birth_date)]);
        row.set(PersonRow::DR, raw);
        // The same value is read again for the birth event: the sort date is
        // worked out once for both.
        if (const auto& sort = facts_.sort_date(raw); sort.date) row.dr2 = *sort.date;
    } else if (facts.births) {
        row.set(PersonRow::DR, QStringLiteral("?"));
    }
    if (facts.death_date >= 0) row.set(PersonRow::DD, value_of(lines_[size_t(facts.death_date)]));
    else if (facts.deaths) row.set(PersonRow::DD, QStringLiteral("?"));
    if (facts.birth_place >= 0) row.set(PersonRow::PLACE_R, value_of(continued_line(facts.birth_place, count)));
    if (facts.residence >= 0) row.set(PersonRow::PLACE, value_of(continued_line(facts.residence, count)));
    if (facts.occupation >= 0) row.set(PersonRow::OCCU, value_of(continued_line(facts.occupation, count)));
    if (notes_added) row.set(PersonRow::NOTES, note_);
}

// Line `i` with the CONC and CONT lines one level below it appended to its
// value, as the tables of facts hold the same value: a CONC value joined
// directly, a CONT value after CR LF. The line itself when it has none.
QString GedcomReader::continued_line(qsizetype i, qsizetype count) const {
    const QString& line = lines_[size_t(i)];
    const int level = level_of(line);
    QString joined;
    for (qsizetype k = i + 1; k < count; ++k) {
        const QString& next = lines_[size_t(k)];
        const int next_level = level_of(next);
        if (next_level >= 0 && next_level <= level) break;
        if (next_level != level + 1) continue;
        const TagKey tag = key_of(next);
        if (tag != key("CONC") && tag != key("CONT")) continue;
        if (joined.isNull()) joined = line.size() < 7 ? line.leftJustified(7, u' ') : line;
        if (tag == key("CONT")) joined += kCrLf;
        joined += value_view(next);
    }
    return joined.isNull() ? line : joined;
}

// Adds a NOTE line's text to the note: its value, or, for a pointer to a NOTE
// record, that record's text. A pointer to no record adds nothing (false).
bool GedcomReader::add_note(QStringView value) {
    if (const QStringView id = pointer_id(value); !id.isEmpty()) {
        const QString* text = ids_.notes().text(id);
        if (!text) return false;
        note_.append(kCrLf).append(*text);
        return true;
    }
    note_.append(kCrLf).append(value);
    return true;
}

void GedcomReader::read_family() {
    FamilyRow row;
    row.n = ids_.header_number(IdMap::Families, IdMap::header_id(cur_line_), input_.line_number());
    const qsizetype count = read_record_lines();
    // The partners each line names, in file order.
    std::vector<qint32> husbands, wives;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines_[size_t(i)];
        unit_.ui.process_messages();
        const bool husb = tag_of(line) == u"HUSB";
        const bool wife = tag_of(line) == u"WIFE";
        if (husb || wife) {
            if (const qint32 n = reference(IdMap::Persons, line)) (husb ? husbands : wives).push_back(n);
            ++unit_.person_count;
            unit_.ui.set_status(gedcom_text::status_families() + QString::number(unit_.person_count));
        }
    }
    // A marriage of two men or of two women comes as two HUSB (or two WIFE)
    // lines: the first partner takes the field of the role, the second the
    // other field, which the record leaves free. Otherwise the last line of
    // each role counts.
    if (husbands.size() >= 2 && wives.empty()) {
        row.husb = husbands[0];
        row.wife = husbands[1];
    } else if (wives.size() >= 2 && husbands.empty()) {
        row.husb = wives[1];
        row.wife = wives[0];
    } else {
        if (!husbands.empty()) row.husb = husbands.back();
        if (!wives.empty()) row.wife = wives.back();
    }
    writer_.insert(row);
    facts_.family(*row.n, lines_, line_nos_, count);
}

void GedcomReader::read_source() {
    const qint32 n = ids_.header_number(IdMap::Sources, IdMap::header_id(cur_line_), input_.line_number());
    const qsizetype count = read_record_lines();
    facts_.source(n, lines_, count);
}
