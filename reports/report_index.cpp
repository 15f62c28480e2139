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

// Keys arrive in the order of the entries, and an entry's clauses all come
// before the next entry's: a key already listed is the last one. (A place
// of every other entry has tens of thousands of keys; no search of them.)
void add_once(QStringList& keys, const QString& key) {
    if (keys.isEmpty() || keys.constLast() != key) keys << key;
}

// "1, 4-1; упом. 2-1, 3-1": own entries first, then the entries that only
// mention; nothing when there is no key at all.
QString keys_text(const QStringList& own, const QStringList& mentioned) {
    QString out = own.join(QStringLiteral(", "));
    if (!mentioned.isEmpty()) {
        if (!out.isEmpty()) out += QStringLiteral("; ");
        out += phrases::kIndexMentioned + mentioned.join(QStringLiteral(", "));
    }
    return out.isEmpty() ? out : phrases::kIndexDash + out;
}

// The year of a stored date: the year of the day it sorts by, else the last
// run of three or four digits in its display text.
QString year_of(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    const QString text = value.toString();
    if (const auto day = read_sort_date(dates2(text))) return QString::number(day->year());
    static const QRegularExpression year(QStringLiteral("(\\d{3,4})(?!.*\\d{3,4})"));
    const QRegularExpressionMatch m = year.match(dates(text));
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

void ReportIndex::begin_entry(const QString& key, qint64 person_no, const QString& fio, const QVariant& birth,
                              const QVariant& death) {
    current_key_ = key;
    current_person_ = person_no;
    auto [it, added] = persons_.try_emplace(person_no);
    if (added) person_order_.push_back(person_no);
    Person& p = it->second;
    if (!p.known) {
        p.fio = fio;
        p.birth = birth;
        p.death = death;
        p.known = true;
    }
    if (!key.isEmpty()) add_once(p.keys.own, key);
}

void ReportIndex::mention(qint64 person_no) {
    if (person_no <= 0 || person_no == current_person_) return;
    auto [it, added] = persons_.try_emplace(person_no);
    if (added) person_order_.push_back(person_no);
    Keys& keys = it->second.keys;
    const bool own_entry = !keys.own.isEmpty() && keys.own.constLast() == current_key_;
    if (!current_key_.isEmpty() && !own_entry) add_once(keys.mentioned, current_key_);
}

void ReportIndex::mention_children(qint64 family) {
    for (const qint64 child : index_queries::named_children(db_, family)) mention(child);
}

void ReportIndex::place(const QString& text) {
    const QString place = text.trimmed();
    if (place.isEmpty()) return;
    Keys& keys = places_[place];
    if (!current_key_.isEmpty()) add_once(keys.own, current_key_);
}

QStringList ReportIndex::name_lines() {
    struct Line {
        std::string sort_key;
        qint64 number;
        QString text;
    };
    std::vector<Line> lines;
    lines.reserve(person_order_.size());
    for (const qint64 number : person_order_) {
        Person& p = persons_.at(number);
        if (!p.known) {
            const family_queries::SpouseFields read = family_queries::spouse_fields(db_, number);
            p.fio = read.fio;
            p.birth = read.birth;
            p.death = read.death;
        }
        if (p.fio.trimmed().isEmpty()) continue;  // a person without a name is never named
        QString text = p.fio;
        const bool living = living_ && living_(number);
        if (const QString years = living ? QString() : report_index::life_years(p.birth, p.death); !years.isEmpty())
            text += u' ' + years;
        text += keys_text(p.keys.own, p.keys.mentioned);
        lines.push_back({russian_sort_key(p.fio), number, text});
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.sort_key != b.sort_key ? a.sort_key < b.sort_key : a.number < b.number;
    });
    QStringList out;
    for (const Line& l : lines) out << l.text;
    return out;
}

QStringList ReportIndex::place_lines() const {
    std::vector<std::pair<std::string, const std::pair<const QString, Keys>*>> sorted;
    for (const auto& entry : places_) sorted.emplace_back(russian_sort_key(entry.first), &entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->first < b.second->first;
    });
    QStringList out;
    for (const auto& [key, entry] : sorted) out << entry->first + keys_text(entry->second.own, {});
    return out;
}

IndexScope::IndexScope(ReportContext& u, ReportIndex* index) : u_(u) { u_.index = index; }

IndexScope::~IndexScope() { u_.index = nullptr; }

namespace report_index {

QString life_years(const QVariant& birth, const QVariant& death) {
    const QString born = year_of(birth);
    const QString died = year_of(death);
    if (!born.isEmpty() && !died.isEmpty()) return u'(' + born + phrases::kEnDash + died + u')';
    if (!born.isEmpty()) return QStringLiteral("(р. ") + born + u')';
    if (!died.isEmpty()) return QStringLiteral("(ум. ") + died + u')';
    return {};
}

void begin_entry(ReportContext& u, const QString& code) {
    TableDataset& p = u.dm.tbl1;
    const QString n = QString::number(u.person_count + 1);
    const QString shown_code = u.report_kind == ReportKind::Descending ? n + code : code;
    const QVariant number = p.field(QStringLiteral("N"));
    u.index->begin_entry(entry_key(u, shown_code, n), number.isNull() ? 0 : number.toLongLong(),
                         p.field(QStringLiteral("FIO")).toString(), p.field(QStringLiteral("DR")),
                         p.field(QStringLiteral("DD")));
}

QString entry_key(const ReportContext& u, const QString& code, const QString& number) {
    const bool reg = u.report_kind == ReportKind::Ascending || u.report_kind == ReportKind::Descending;
    if (reg && u.options.nado_kod) return code;
    if (u.options.nado_skvoz) return number;
    if (reg && u.index) return phrases::kIndexGeneration + QString::number(u.index->generation());
    return {};
}

namespace {

void write_one(ReportContext& u, const QString& title, const QStringList& lines) {
    ReportDocument& doc = u.document;
    doc.add_paragraph(QString());
    if (u.options.nado_wiki) {
        doc.add_paragraph(QStringLiteral("== ") + title + QStringLiteral(" =="));
        for (const QString& line : lines) doc.add_paragraph(QStringLiteral("* ") + wiki_data(line));
        return;
    }
    doc.add_styled_paragraph(title, ParagraphStyle::heading1);
    for (const QString& line : lines) doc.add_paragraph(line);
}

}  // namespace

void write_indexes(ReportContext& u, ReportIndex& index) {
    if (u.options.nado_ukaz && !index.empty_of_names()) write_one(u, phrases::kNameIndex, index.name_lines());
    if (u.options.nado_mesta && !index.empty_of_places()) write_one(u, phrases::kPlaceIndex, index.place_lines());
}

}  // namespace report_index
