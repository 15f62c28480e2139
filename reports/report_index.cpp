#include "reports/report_index.h"

#include "base/dates.h"
#include "base/russian_order.h"
#include "reports/phrases.h"
#include "reports/report_context.h"
#include "reports/wiki_text.h"
#include "store/family_queries.h"
#include "store/index_queries.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The year of a stored date: the year of the day it sorts by, else the last
// run of three or four digits in its display text.
QString year_of(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    const QString text = value.toString();
    if (const auto day = sort_date(text)) return QString::number(day->year());
    static const QRegularExpression year(QStringLiteral("(\\d{3,4})(?!.*\\d{3,4})"));
    const QRegularExpressionMatch m = year.match(dates(text));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString years_text(const QString& born, const QString& died) {
    if (!born.isEmpty() && !died.isEmpty()) return u'(' + born + phrases::kEnDash + died + u')';
    if (!born.isEmpty()) return QStringLiteral("(р. ") + born + u')';
    if (!died.isEmpty()) return QStringLiteral("(ум. ") + died + u')';
    return {};
}

// The references of each owner together, each owner's in the order they were
// made: `starts[o]` .. `starts[o + 1]` in the result are owner o's entries.
template <typename Ref>
std::vector<quint32> grouped(const std::vector<Ref>& refs, size_t owners, std::vector<quint32>& starts) {
    starts.assign(owners + 1, 0);
    for (const Ref& r : refs) ++starts[r.owner + 1];
    for (size_t i = 1; i <= owners; ++i) starts[i] += starts[i - 1];
    std::vector<quint32> out(refs.size());
    std::vector<quint32> next(starts.begin(), starts.end() - 1);
    for (const Ref& r : refs) out[next[r.owner]++] = r.entry;
    return out;
}

// The rank of each text in Russian order; texts the collation holds equal
// share a rank. One sort key per text, not one comparison of texts per step.
std::vector<quint32> russian_ranks(const std::vector<QString>& texts) {
    std::vector<std::string> keys = russian_sort_keys(texts);
    std::vector<quint32> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = quint32(i);
    std::sort(order.begin(), order.end(), [&keys](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    std::vector<quint32> rank(texts.size());
    quint32 r = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[order[i]] != keys[order[i - 1]]) ++r;
        rank[order[i]] = r;
    }
    return rank;
}

}  // namespace

QStringView ReportIndex::key_of(quint32 entry) const {
    const quint32 from = entry == 0 ? 0 : key_ends_[entry - 1];
    return QStringView(key_text_).mid(from, key_ends_[entry] - from);
}

// Keys arrive in the order of the entries, and an entry's clauses all come
// before the next entry's: a key already listed is the last one listed.
// Entries may share a key text («пок. 3»).
bool ReportIndex::same_key(quint32 entry) const {
    return entry != kNone && (entry == current_entry_ || key_of(entry) == key_of(current_entry_));
}

// The import numbers persons 1, 2, 3...: a number within a few times the
// persons met finds its slot in a plain array; any other (a sparse number
// from an older database) in a hash. A number stays where it was put first.
quint32 ReportIndex::person_slot(qint64 person_no) {
    const bool direct = person_no >= 0 && person_no < qint64(slot_by_number_.size());
    if (direct && slot_by_number_[size_t(person_no)] != kNone) return slot_by_number_[size_t(person_no)];
    if (!slot_of_.isEmpty())
        if (const auto known = slot_of_.constFind(person_no); known != slot_of_.constEnd()) return *known;
    const quint32 slot = quint32(persons_.size());
    persons_.push_back(Person{person_no});
    const qint64 room = std::max<qint64>(qint64(persons_.size()) * 4, 1 << 16);
    if (!direct && person_no >= 0 && person_no < room) {
        slot_by_number_.resize(size_t(std::max<qint64>(person_no + 1, qint64(slot_by_number_.size()) * 2)), kNone);
        slot_by_number_[size_t(person_no)] = slot;
    } else if (direct) {
        slot_by_number_[size_t(person_no)] = slot;
    } else {
        slot_of_.insert(person_no, slot);
    }
    return slot;
}

namespace {

// The number of `text` among `texts`: its place when it was met before,
// else a new place at the end.
quint32 intern(std::vector<QString>& texts, QHash<QString, quint32>& ids, const QString& text) {
    const auto known = ids.constFind(text);
    if (known != ids.constEnd()) return *known;
    const quint32 id = quint32(texts.size());
    texts.push_back(text);
    ids.insert(text, id);
    return id;
}

}  // namespace

quint32 ReportIndex::intern_name(const QString& fio) { return intern(names_, name_ids_, fio); }

quint32 ReportIndex::intern_year(const QVariant& date) {
    if (date.isNull() || !date.isValid()) return 0;
    // Most dates of a large tree recur (a day, a year): each text is read once.
    const QString text = date.toString();
    if (const auto seen = date_years_.constFind(text); seen != date_years_.constEnd()) return *seen;
    const QString year = year_of(date);
    const quint32 id = year_id(year);
    date_years_.insert(text, id);
    return id;
}

quint32 ReportIndex::year_id(const QString& year) { return intern(years_, year_ids_, year); }

void ReportIndex::learn(Person& p, const QString& fio, const QVariant& birth, const QVariant& death) {
    p.name = intern_name(fio);
    p.born = intern_year(birth);
    p.died = intern_year(death);
}

void ReportIndex::begin_entry(const QString& key, qint64 person_no, const QString& fio, const QVariant& birth,
                              const QVariant& death) {
    current_person_ = person_no;
    current_entry_ = kNone;
    if (!key.isEmpty()) {
        key_text_ += key;
        key_ends_.push_back(quint32(key_text_.size()));
        current_entry_ = quint32(key_ends_.size() - 1);
    }
    const quint32 slot = person_slot(person_no);
    Person& p = persons_[slot];
    if (p.name == kNone) learn(p, fio, birth, death);
    if (current_entry_ == kNone || same_key(p.last_own)) return;
    p.last_own = current_entry_;
    person_refs_.push_back(Ref{slot, current_entry_});
}

void ReportIndex::mention(qint64 person_no) {
    if (person_no <= 0 || person_no == current_person_) return;
    const quint32 slot = person_slot(person_no);
    if (current_entry_ == kNone) return;
    Person& p = persons_[slot];
    if (same_key(p.last_own) || same_key(p.last_mentioned)) return;
    p.last_mentioned = current_entry_;
    person_refs_.push_back(Ref{slot, current_entry_ | kMentioned});
}

void ReportIndex::mention_children(qint64 family) {
    for (const qint64 child : index_queries::named_children(db_, family)) mention(child);
}

void ReportIndex::place(const QString& text) {
    const QString place = text.trimmed();
    if (place.isEmpty()) return;
    auto found = place_ids_.constFind(place);
    if (found == place_ids_.constEnd()) {
        found = place_ids_.insert(place, quint32(places_.size()));
        places_.push_back(Place{place});
    }
    Place& p = places_[*found];
    if (current_entry_ == kNone || same_key(p.last)) return;
    p.last = current_entry_;
    place_refs_.push_back(Ref{*found, current_entry_});
}

// Appends "1, 4-1; упом. 2-1, 3-1": own entries first, then the entries that
// only mention; nothing when there is no key at all. The first groups of
// `groups` (as many as it returns) get those that have keys: the entries
// and where each ends in `out`.
size_t ReportIndex::append_keys(QString& out, const std::vector<quint32>& entries, size_t from, size_t to,
                                std::vector<IndexKeyGroup>& groups) const {
    // The two groups are used again line after line, their room kept: an
    // index of a million lines allocates them once.
    groups.resize(2);
    for (IndexKeyGroup& g : groups) g.entries.clear();
    size_t used = 0;
    if (from != to) out += phrases::kIndexDash;
    bool first = true;
    for (size_t i = from; i < to; ++i) {
        if (entries[i] & kMentioned) continue;
        if (!first) out += QStringLiteral(", ");
        out += key_of(entries[i]);
        groups[0].entries.push_back(entries[i]);
        first = false;
    }
    if (!first) groups[used++].text_end = out.size();
    bool first_mentioned = true;
    for (size_t i = from; i < to; ++i) {
        if (!(entries[i] & kMentioned)) continue;
        if (first_mentioned) {
            if (!first) out += QStringLiteral("; ");
            out += phrases::kIndexMentioned;
        } else {
            out += QStringLiteral(", ");
        }
        out += key_of(entries[i] & ~kMentioned);
        groups[used].entries.push_back(entries[i] & ~kMentioned);
        first_mentioned = false;
    }
    if (!first_mentioned) groups[used++].text_end = out.size();
    return used;
}

void ReportIndex::name_lines(const LineSink& each) {
    for (Person& p : persons_) {
        if (p.name != kNone) continue;
        const family_queries::SpouseFields read = family_queries::spouse_fields(db_, p.number);
        learn(p, read.fio, read.birth, read.death);
    }
    slot_of_ = {};
    slot_by_number_ = {};
    name_ids_ = {};
    year_ids_ = {};
    date_years_ = {};
    place_ids_ = {};
    std::vector<quint32> listed;   // a person without a name is never named
    {
        const std::vector<quint32> rank = russian_ranks(names_);
        listed.reserve(persons_.size());
        for (quint32 slot = 0; slot < persons_.size(); ++slot)
            if (!names_[persons_[slot].name].trimmed().isEmpty()) listed.push_back(slot);
        std::sort(listed.begin(), listed.end(), [&](quint32 a, quint32 b) {
            const Person& pa = persons_[a];
            const Person& pb = persons_[b];
            const quint32 ra = rank[pa.name], rb = rank[pb.name];
            return ra != rb ? ra < rb : pa.number < pb.number;
        });
    }
    std::vector<quint32> starts;
    const std::vector<quint32> entries = grouped(person_refs_, persons_.size(), starts);
    person_refs_ = {};
    QString line;
    std::vector<IndexKeyGroup> groups;
    for (const quint32 slot : listed) {
        const Person& p = persons_[slot];
        // One line, one buffer: a million of them make the index.
        line.resize(0);
        line += names_[p.name];
        const bool living = living_ && living_(p.number);
        if (const QString years = living ? QString() : years_text(years_[p.born], years_[p.died]); !years.isEmpty()) {
            line += u' ';
            line += years;
        }
        const size_t used = append_keys(line, entries, starts[slot], starts[slot + 1], groups);
        each(line, std::span(groups.data(), used));
    }
}

void ReportIndex::place_lines(const LineSink& each) const {
    std::vector<quint32> order(places_.size());
    {
        std::vector<QString> texts;
        texts.reserve(places_.size());
        for (const Place& p : places_) texts.push_back(p.text);
        const std::vector<std::string> keys = russian_sort_keys(texts);
        for (size_t i = 0; i < order.size(); ++i) order[i] = quint32(i);
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
            return keys[a] != keys[b] ? keys[a] < keys[b] : texts[a] < texts[b];
        });
    }
    std::vector<quint32> starts;
    const std::vector<quint32> entries = grouped(place_refs_, places_.size(), starts);
    QString line;
    std::vector<IndexKeyGroup> groups;
    for (const quint32 i : order) {
        line.resize(0);
        line += places_[i].text;
        const size_t used = append_keys(line, entries, starts[i], starts[i + 1], groups);
        each(line, std::span(groups.data(), used));
    }
}

IndexScope::IndexScope(ReportContext& u, ReportIndex* index) : u_(u) { u_.index = index; }

IndexScope::~IndexScope() { u_.index = nullptr; }

namespace report_index {

QString life_years(const QVariant& birth, const QVariant& death) {
    return years_text(year_of(birth), year_of(death));
}

void begin_entry(ReportContext& u, const QString& code) {
    TableDataset& p = u.dm.tbl1;
    const QVariant number = p.field(QStringLiteral("N"));
    begin_entry(u, code, number.isNull() ? 0 : number.toLongLong(), p.field(QStringLiteral("FIO")).toString(),
                p.field(QStringLiteral("DR")), p.field(QStringLiteral("DD")));
}

void begin_entry(ReportContext& u, const QString& code, qint64 person_no, const QString& fio, const QVariant& birth,
                 const QVariant& death) {
    const QString n = QString::number(u.person_count + 1);
    const QString shown_code = u.report_kind == ReportKind::Descending ? n + code : code;
    u.index->begin_entry(entry_key(u, shown_code, n), person_no, fio, birth, death);
}

QString entry_key(const ReportContext& u, const QString& code, const QString& number) {
    const bool reg = u.report_kind == ReportKind::Ascending || u.report_kind == ReportKind::Descending;
    if (reg && u.options.nado_kod) return code;
    if (u.options.nado_skvoz) return number;
    if (reg && u.index) return phrases::kIndexGeneration + QString::number(u.index->generation());
    return {};
}

namespace {

// The heading of an index; then each line as the form wants it.
ReportIndex::LineSink opened(ReportContext& u, const QString& title) {
    ReportDocument& doc = u.document;
    doc.add_paragraph(QString());
    if (u.options.nado_wiki) {
        doc.add_paragraph(QStringLiteral("== ") + title + QStringLiteral(" =="));
        return [&doc](const QString& line, std::span<const IndexKeyGroup>) {
            doc.add_paragraph(QStringLiteral("* ") + wiki_data(line));
        };
    }
    doc.add_styled_paragraph(title, ParagraphStyle::heading1, MarkKind::index_heading);
    return [&doc](const QString& line, std::span<const IndexKeyGroup> groups) { doc.add_index_item(line, groups); };
}

}  // namespace

void write_indexes(ReportContext& u, ReportIndex& index) {
    if (u.options.nado_ukaz && !index.empty_of_names()) index.name_lines(opened(u, phrases::kNameIndex));
    if (u.options.nado_mesta && !index.empty_of_places()) index.place_lines(opened(u, phrases::kPlaceIndex));
}

}  // namespace report_index
