#include "gedcom/record_facts.h"

#include "base/dates.h"
#include "gedcom/fact_writer.h"
#include "gedcom/html_note.h"
#include "gedcom/id_map.h"
#include "gedcom/split_name.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// A line that is none of the record's lines (a text line before its first
// line): deeper than any group, so that it belongs to no fact.
constexpr int kNoLevel = 1000;

// A tag of up to eight ASCII letters, digits or underscores packed into one
// number, the first character in the highest byte; 0 for any other tag (none
// of the lists below holds one). Packing each tag once turns the look-ups in
// the lists into integer searches instead of a string comparison per entry.
constexpr quint64 tag_key(std::u16string_view tag) {
    if (tag.empty() || tag.size() > 8) return 0;
    quint64 key = 0;
    for (const char16_t c : tag) {
        if (c == 0 || c > 0x7F) return 0;
        key = (key << 8) | quint64(c);
    }
    return key << (8 * (8 - tag.size()));
}

quint64 tag_key(QStringView tag) {
    return tag_key(std::u16string_view(reinterpret_cast<const char16_t*>(tag.utf16()), size_t(tag.size())));
}

template <size_t N>
constexpr std::array<quint64, N> sorted_keys(const std::array<std::u16string_view, N>& tags) {
    std::array<quint64, N> keys{};
    for (size_t k = 0; k < N; ++k) keys[k] = tag_key(tags[k]);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Tags that name an event or an attribute: a group with one of them is an
// event even without a date or a place.
constexpr auto kEventTags = sorted_keys(std::array<std::u16string_view, 56>{
    u"BIRT", u"CHR",  u"BAPM", u"DEAT", u"BURI", u"CREM", u"ADOP", u"CONF", u"FCOM", u"ORDN", u"NATU", u"EMIG",
    u"IMMI", u"CENS", u"PROB", u"WILL", u"GRAD", u"RETI", u"EVEN", u"FACT", u"CAST", u"DSCR", u"EDUC", u"IDNO",
    u"NATI", u"NCHI", u"NMR",  u"OCCU", u"PROP", u"RELI", u"RESI", u"SSN",  u"TITL", u"MARR", u"MARB", u"MARC",
    u"MARL", u"MARS", u"ENGA", u"DIV",  u"DIVF", u"ANUL", u"CHRA", u"BARM", u"BASM", u"BLES", u"BAPL", u"CONL",
    u"ENDL", u"SLGC", u"SLGS", u"INIL", u"ORDI", u"_MILT", u"_MIL", u"_DEG"});

// Groups that hold a DATE or PLAC line but state no event: names, links,
// sources, notes, media and the record's own change dates.
constexpr auto kNoEventTags = sorted_keys(std::array<std::u16string_view, 17>{
    u"NAME", u"SOUR", u"NOTE", u"SNOTE", u"OBJE", u"FAMC", u"FAMS", u"CHAN", u"CREA",
    u"ASSO", u"HUSB", u"WIFE", u"CHIL",  u"SUBM", u"REFN", u"RIN",  u"SEX"});

template <size_t N>
bool among(quint64 key, const std::array<quint64, N>& keys) {
    return key != 0 && std::binary_search(keys.begin(), keys.end(), key);
}

// The id of a value that, trimmed of blanks, is a pointer "@X@"; empty for
// any other value and for "@VOID@", the pointer to no record.
QStringView pointer_id(QStringView value) {
    value = value.trimmed();
    if (value.size() < 3 || value.front() != u'@' || value.back() != u'@') return {};
    const QStringView id = value.mid(1, value.size() - 2);
    if (id.contains(u'@') || id == u"VOID") return {};
    return id;
}

}  // namespace

RecordFacts::RecordFacts(const IdMap& ids, FactWriter& writer, const int& ged_source)
    : ids_(ids), writer_(writer), ged_source_(ged_source) {}

// Level, tag and value of each line, as views into `lines`: the level is the
// leading digits, an id "@X@" after it is passed over, the tag runs to the
// next blank and the value follows that blank.
void RecordFacts::parse(const std::vector<QString>& lines, qsizetype count) {
    parsed_.resize(size_t(count));
    for (qsizetype k = 0; k < count; ++k) {
        const QStringView line(lines[size_t(k)]);
        Line& out = parsed_[size_t(k)];
        qsizetype i = 0;
        int level = 0;
        while (i < line.size() && i < 3 && line[i] >= u'0' && line[i] <= u'9') level = level * 10 + (line[i++].unicode() - u'0');
        if (i == 0 || i >= line.size() || line[i] != u' ') {
            out = Line{kNoLevel, {}, {}};
            continue;
        }
        ++i;
        if (i < line.size() && line[i] == u'@') {
            const qsizetype close = line.indexOf(u'@', i + 1);
            i = close < 0 ? line.size() : close + 2;
        }
        const qsizetype blank = i < line.size() ? line.indexOf(u' ', i) : -1;
        const qsizetype tag_end = blank < 0 ? line.size() : blank;
        out.level = level;
        out.tag = i < line.size() ? line.mid(i, tag_end - i) : QStringView();
        out.value = blank < 0 ? QStringView() : line.mid(blank + 1);
    }
}

qsizetype RecordFacts::group_end(qsizetype i) const {
    const int level = parsed_[size_t(i)].level;
    qsizetype j = i + 1;
    while (j < qsizetype(parsed_.size()) && parsed_[size_t(j)].level > level) ++j;
    return j;
}

// The first line of [from, end) at `level` tagged `tag` (with a value, when
// one of them has one); -1 when there is none.
qsizetype RecordFacts::find(qsizetype from, qsizetype end, int level, QStringView tag) const {
    qsizetype first = -1;
    for (qsizetype k = from; k < end; ++k) {
        const Line& l = parsed_[size_t(k)];
        if (l.level != level || l.tag != tag) continue;
        if (!l.value.isEmpty()) return k;
        if (first < 0) first = k;
    }
    return first;
}

// The value of line `i` with its CONC and CONT lines.
QString RecordFacts::text_at(qsizetype i) const {
    const int level = parsed_[size_t(i)].level;
    QString text = parsed_[size_t(i)].value.toString();
    for (qsizetype k = i + 1; k < qsizetype(parsed_.size()) && parsed_[size_t(k)].level > level; ++k) {
        const Line& l = parsed_[size_t(k)];
        if (l.level != level + 1) continue;
        if (l.tag == u"CONC") text += l.value;
        else if (l.tag == u"CONT") text.append(kCrLf).append(l.value);
    }
    return text;
}

// The text of a NOTE or SNOTE line: its own, or the record a pointer names
// (empty when the file has no such record).
QString RecordFacts::note_text(qsizetype i) const {
    if (const QStringView id = pointer_id(parsed_[size_t(i)].value); !id.isEmpty()) {
        const QString* text = ids_.notes().text(id);
        return text ? *text : QString();
    }
    return text_at(i);
}

// The notes at `level` in [from, end), each after CR LF as Persons.NOTES
// holds them.
QString RecordFacts::notes_in(qsizetype from, qsizetype end, int level) const {
    QString notes;
    for (qsizetype k = from; k < end; ++k) {
        const Line& l = parsed_[size_t(k)];
        if (l.level != level || (l.tag != u"NOTE" && l.tag != u"SNOTE")) continue;
        if (pointer_id(l.value).size() > 0 && !ids_.notes().text(pointer_id(l.value))) continue;
        notes += kCrLf;
        const qsizetype start = notes.size();
        notes += note_text(k);
        clean_html_note(notes, start);
    }
    return notes;
}

// The number of the record a pointer line names in `set`; 0 for a value that
// is no pointer, for "@VOID@", and for a record the file does not hold (which
// is counted).
qint32 RecordFacts::link(int set, qsizetype i) {
    const QStringView id = pointer_id(parsed_[size_t(i)].value);
    if (id.isEmpty()) return 0;
    const auto s = static_cast<IdMap::Set>(set);
    if (!ids_.has_record(s, id)) {
        dangling_.add((*line_nos_)[size_t(i)]);
        return 0;
    }
    return ids_.reference_number(s, id);
}

bool RecordFacts::is_event(qsizetype i, qsizetype end, int owner) const {
    const QStringView tag = parsed_[size_t(i)].tag;
    if (tag.isEmpty()) return false;
    const quint64 key = tag_key(tag);
    if (among(key, kNoEventTags)) return false;
    if (among(key, kEventTags)) return true;
    Q_UNUSED(owner);
    for (qsizetype k = i + 1; k < end; ++k) {
        const Line& l = parsed_[size_t(k)];
        if (l.level == 2 && (l.tag == u"DATE" || l.tag == u"PLAC")) return true;
    }
    return false;
}

// Remembered for values met again; the memory is dropped when it holds too
// many values, so that a tree of all different dates does not keep them all.
const RecordFacts::SortDate& RecordFacts::sort_date(const QString& value) {
    if (const auto it = date2_.constFind(value); it != date2_.cend()) return *it;
    if (date2_.size() >= 65536) date2_.clear();
    SortDate sort;
    sort.date = ::sort_date(value);
    if (sort.date) sort.iso = iso_date(*sort.date);
    return *date2_.insert(value, std::move(sort));
}

void RecordFacts::event(int owner, qint32 n, qsizetype i, qsizetype end) {
    EventRow row;
    row.id = next_event_++;
    row.owner = owner;
    row.n = n;
    row.tag = parsed_[size_t(i)].tag.toString();
    row.val = text_at(i);
    if (const qsizetype k = find(i + 1, end, 2, u"TYPE"); k >= 0) row.type = text_at(k);
    if (const qsizetype k = find(i + 1, end, 2, u"DATE"); k >= 0) {
        row.date = parsed_[size_t(k)].value.toString();
        row.date2 = sort_date(row.date).iso;
        // A phrase given beside the date is shown after it, as a phrase in
        // parentheses written in the date itself is.
        if (const qsizetype p = find(k + 1, group_end(k), 3, u"PHRASE"); p >= 0)
            row.date += QStringLiteral(" (%1)").arg(text_at(p));
    }
    if (const qsizetype k = find(i + 1, end, 2, u"PLAC"); k >= 0) {
        row.place = text_at(k);
        // Transliterations of the place follow it in parentheses.
        const qsizetype place_end = group_end(k);
        for (qsizetype t = k + 1; t < place_end; ++t)
            if (parsed_[size_t(t)].level == 3 && parsed_[size_t(t)].tag == u"TRAN")
                row.place += QStringLiteral(" (%1)").arg(text_at(t));
    }
    if (const qsizetype k = find(i + 1, end, 2, u"AGE"); k >= 0) row.age = text_at(k);
    if (const qsizetype k = find(i + 1, end, 2, u"CAUS"); k >= 0) row.cause = text_at(k);
    row.notes = notes_in(i + 1, end, 2);
    const qint64 id = row.id;
    writer_.event(std::move(row));
    citations(owner, n, id, i + 1, end);
}

// A citation for every SOUR line in [from, end): a pointer to a SOUR record
// with its PAGE, the TEXT of its DATA (or its own TEXT) and QUAY, or a source
// written as text.
void RecordFacts::citations(int owner, qint32 n, qint64 event, qsizetype from, qsizetype end) {
    for (qsizetype k = from; k < end; ++k) {
        const Line& l = parsed_[size_t(k)];
        if (l.tag != u"SOUR" || l.level >= kNoLevel) continue;
        const int level = l.level;
        const qsizetype stop = group_end(k);
        CitationRow row;
        row.event = event;
        row.owner = owner;
        row.n = n;
        const bool pointer = !pointer_id(l.value).isEmpty();
        if (pointer) row.source = link(IdMap::Sources, k);
        else if (!l.value.trimmed().startsWith(u'@')) row.text = text_at(k);
        if (const qsizetype p = find(k + 1, stop, level + 1, u"PAGE"); p >= 0) row.page = text_at(p);
        if (const qsizetype q = find(k + 1, stop, level + 1, u"QUAY"); q >= 0) row.quay = text_at(q);
        qsizetype text = find(k + 1, stop, level + 1, u"TEXT");
        if (const qsizetype data = find(k + 1, stop, level + 1, u"DATA"); text < 0 && data >= 0)
            text = find(data + 1, group_end(data), level + 2, u"TEXT");
        if (text >= 0) row.text += (row.text.isEmpty() ? QString() : kCrLf) + text_at(text);
        writer_.citation(std::move(row));
    }
}

// The NAME (or TRAN) line `k` with its CONC and CONT lines joined into its
// value, for split_name; the line itself when it has none.
QString RecordFacts::name_line(const std::vector<QString>& lines, qsizetype k) const {
    const QString& line = lines[size_t(k)];
    const int level = parsed_[size_t(k)].level;
    bool continued = false;
    for (qsizetype t = k + 1; t < qsizetype(parsed_.size()) && parsed_[size_t(t)].level > level && !continued; ++t)
        continued = parsed_[size_t(t)].level == level + 1 &&
                    (parsed_[size_t(t)].tag == u"CONC" || parsed_[size_t(t)].tag == u"CONT");
    if (!continued) return line;
    const QStringView value = parsed_[size_t(k)].value;
    const qsizetype value_at = value.isEmpty() ? line.size() : qsizetype(value.data() - line.constData());
    QString joined = line.left(value_at);
    if (value.isEmpty()) joined += u' ';
    return joined + text_at(k);
}

// Every NAME and every transliteration of one: the name Persons.FIO holds
// first, the others after it in file order.
void RecordFacts::names(qint32 n, const std::vector<QString>& lines, qsizetype count, qsizetype fio_name,
                        const QString& fio) {
    int seq = 1;
    const auto write = [&](qsizetype k, int number) {
        const qsizetype end = group_end(k);
        const int level = parsed_[size_t(k)].level;
        const qsizetype type = find(k + 1, end, level + 1, u"TYPE");
        const qsizetype lang = level == 2 ? find(k + 1, end, 3, u"LANG") : -1;
        // The name Persons.FIO holds was split already: its FIO is reused.
        writer_.name(n, number, k == fio_name ? fio : split_name(name_line(lines, k), ged_source_).fio(),
                     type >= 0 ? text_at(type) : QString(), lang >= 0 ? text_at(lang) : QString());
    };
    if (fio_name >= 0) write(fio_name, seq++);
    for (qsizetype k = 0; k < count; ++k) {
        const Line& l = parsed_[size_t(k)];
        if (l.level != 1 || l.tag != u"NAME") continue;
        const qsizetype end = group_end(k);
        if (k != fio_name) write(k, seq++);
        for (qsizetype t = k + 1; t < end; ++t)
            if (parsed_[size_t(t)].level == 2 && parsed_[size_t(t)].tag == u"TRAN") write(t, seq++);
    }
}

void RecordFacts::individual(qint32 n, const std::vector<QString>& lines, const std::vector<qint64>& line_nos,
                             qsizetype count, qsizetype fio_name, const QString& fio) {
    parse(lines, count);
    line_nos_ = &line_nos;
    names(n, lines, count, fio_name, fio);
    for (qsizetype i = 0; i < count; i = group_end(i)) {
        const Line& l = parsed_[size_t(i)];
        if (l.level != 1) continue;
        const qsizetype end = group_end(i);
        if (l.tag == u"FAMC") {
            if (const qint32 fam = link(IdMap::Families, i)) {
                const qsizetype pedi = find(i + 1, end, 2, u"PEDI");
                writer_.child(fam, n, pedi >= 0 ? parsed_[size_t(pedi)].value.trimmed().toString() : QString(), false);
            }
        } else if (l.tag == u"FAMS") {
            link(IdMap::Families, i);
        }
        if (is_event(i, end, 0)) event(0, n, i, end);
        else citations(0, n, 0, i, end);
    }
}

void RecordFacts::family(qint32 n, const std::vector<QString>& lines, const std::vector<qint64>& line_nos,
                         qsizetype count) {
    parse(lines, count);
    line_nos_ = &line_nos;
    for (qsizetype i = 0; i < count; i = group_end(i)) {
        const Line& l = parsed_[size_t(i)];
        if (l.level != 1) continue;
        const qsizetype end = group_end(i);
        if (l.tag == u"HUSB" || l.tag == u"WIFE") {
            link(IdMap::Persons, i);
        } else if (l.tag == u"CHIL") {
            if (const qint32 child = link(IdMap::Persons, i)) {
                // A PEDI the child's link gives in the family (a few programs write it there).
                const qsizetype pedi = find(i + 1, end, 2, u"PEDI");
                writer_.child(n, child, pedi >= 0 ? parsed_[size_t(pedi)].value.trimmed().toString() : QString(), true);
            }
        }
        if (is_event(i, end, 1)) event(1, n, i, end);
        else citations(1, n, 0, i, end);
    }
}

void RecordFacts::source(qint32 n, const std::vector<QString>& lines, qsizetype count) {
    parse(lines, count);
    QString fields[4];
    const char16_t* tags[4] = {u"TITL", u"AUTH", u"PUBL", u"TEXT"};
    for (int f = 0; f < 4; ++f)
        if (const qsizetype k = find(0, count, 1, QStringView(tags[f])); k >= 0) fields[f] = text_at(k);
    writer_.source(n, fields[0], fields[1], fields[2], fields[3], notes_in(0, count, 1));
}
