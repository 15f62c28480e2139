#include "reports/entry_details.h"

#include "base/dates.h"
#include "reports/detail_phrases.h"
#include "reports/event_labels.h"
#include "reports/registers/family_links.h"
#include "reports/report_context.h"
#include "reports/report_frame.h"
#include "reports/report_index.h"
#include "reports/wiki_text.h"
#include "store/family_queries.h"

#include <QStringList>
#include <algorithm>

namespace fq = fact_queries;
namespace ph = detail_phrases;

namespace {

bool is_tag(const fq::Event& e, const char* tag) { return e.tag == QLatin1String(tag); }

bool is_baptism(const fq::Event& e) { return is_tag(e, "CHR") || is_tag(e, "BAPM"); }

}  // namespace

EntryDetails::EntryDetails(ReportContext& unit)
    : u_(unit),
      sobyt_(unit.options.nado_sobyt),
      brak_(unit.options.nado_brak),
      istoch_(unit.options.nado_istoch),
      zhiv_(unit.options.nado_zhiv),
      wiki_(unit.options.nado_wiki),
      facts_(false),
      on_(false),
      notes_(unit.options.nado_wiki),
      person_events_(unit.dm.con1),
      partner_names_(unit.dm.con1) {
    if (!sobyt_ && !brak_ && !istoch_ && !zhiv_) return;
    facts_ = fq::available(u_.dm.con1);
    // Without the tables of facts (a database made before them) the marriages
    // still come from Familys, without their events; the living are told
    // apart by their rows.
    made_before_facts_ = !facts_ && (sobyt_ || brak_ || istoch_);
    if (!facts_) sobyt_ = istoch_ = false;
    on_ = sobyt_ || brak_ || istoch_ || zhiv_;
    if (zhiv_) living_.emplace(u_.dm.con1, report_frame::now().date(), facts_);
    if (sobyt_)
        for (const qint64 n : fq::persons_with_other_names(u_.dm.con1)) named_again_.insert(n);
    if (istoch_)
        for (const qint64 key : fq::owners_with_citations(u_.dm.con1)) cited_.insert(key);
    if (brak_ && facts_)
        for (const qint64 n : fq::families_with_events(u_.dm.con1)) families_with_events_.insert(n);
}

void EntryDetails::read_citations(int owner, qint64 n) {
    if (!istoch_ || !cited_.contains(owner + 2 * n)) return;
    for (fq::Citation& c : fq::citations(u_.dm.con1, owner, n)) cites_.push_back(std::move(c));
}

bool EntryDetails::hidden(qint64 person) { return zhiv_ && living_->living(person); }

bool EntryDetails::entry_hidden() { return zhiv_ && living_->living(person_, life_); }

// The facts of the rule for the living, as fact_queries::life_facts reads
// them, from the row and the events already read.
fq::LifeFacts EntryDetails::life_facts(const Shown& shown) const {
    fq::LifeFacts life;
    life.found = true;
    life.birth_sort = shown.birth_sort.value_or(QString());
    life.dead = shown.death_date.has_value();
    for (const Event& e : events_) {
        if (is_tag(e, "DEAT") || is_tag(e, "BURI") || is_tag(e, "CREM"))
            life.dead = true;
        else if (life.birth_sort.isEmpty() && (is_tag(e, "BIRT") || is_baptism(e)))
            life.birth_sort = e.date2;
    }
    return life;
}

QString EntryDetails::data(const QString& text) const { return wiki_ ? wiki_data(text) : text; }

// The value (a bare "Y" only says the event took place), the date as the
// entry shows dates, and the place: the parts present, joined by ", ".
QString EntryDetails::parts(const Event& e) const {
    QStringList out;
    const QString value = e.val.trimmed();
    if (!value.isEmpty() && value != u"Y") out << data(value);
    const QString date = u_.options.nado_kniga ? book_dates(dates(e.date)) : dates(e.date);
    if (!date.isEmpty()) out << data(date);
    if (const QString place = e.place.trimmed(); !place.isEmpty()) {
        out << data(place);
        if (u_.index) u_.index->place(place);
    }
    return out.join(QStringLiteral(", "));
}

int EntryDetails::first_index(const char* tag, bool with_place) const {
    for (size_t i = 0; i < events_.size(); ++i)
        if (is_tag(events_[i], tag) && (!with_place || !events_[i].place.trimmed().isEmpty())) return int(i);
    return -1;
}

void EntryDetails::begin(qint64 person, const Shown& shown) {
    person_ = person;
    shown_ = shown;
    events_.clear();
    cites_.clear();
    carried_.clear();
    written_.clear();
    birth_ = death_ = death_place_ = cause_ = -1;
    if (facts_ && (sobyt_ || istoch_ || zhiv_)) person_events_.of(person, events_);
    if (zhiv_) life_ = life_facts(shown);
    if (!sobyt_ && !istoch_) return;
    read_citations(fq::kPerson, person);
    // The birth and the death the plain clauses show: the events whose date
    // (and, for the birth, place) the row holds. Any other is a clause of its own.
    const QString birth_date = shown.birth_date.value_or(QString());
    const QString birth_place = shown.birth_place.value_or(QString());
    const QString death_date = shown.death_date.value_or(QString());
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        if (birth_ < 0 && is_tag(e, "BIRT") && e.date == birth_date && e.place == birth_place) birth_ = int(i);
        if (death_ < 0 && is_tag(e, "DEAT") && (e.date == death_date || (e.date.isEmpty() && death_date == u"?")))
            death_ = int(i);
    }
    if (!sobyt_) return;
    death_place_ = death_ >= 0 && !events_[size_t(death_)].place.trimmed().isEmpty() ? death_
                                                                                     : first_index("DEAT", true);
    cause_ = death_ >= 0 && !events_[size_t(death_)].cause.trimmed().isEmpty() ? death_ : -1;
    for (size_t i = 0; i < events_.size() && cause_ < 0; ++i)
        if (is_tag(events_[i], "DEAT") && !events_[i].cause.trimmed().isEmpty()) cause_ = int(i);
}

// The note marks of the citations of `event`, the first time a clause asks;
// an event's citations are carried by one clause only. A clause of no event
// (-1) carries none.
QString EntryDetails::marks_of(qint64 event) {
    if (!istoch_ || event < 0 || std::find(carried_.begin(), carried_.end(), event) != carried_.end()) return {};
    carried_.push_back(event);
    std::vector<const fq::Citation*> of_event;
    for (const fq::Citation& c : cites_)
        if (c.event == event) of_event.push_back(&c);
    return notes_.marks(of_event);
}

// label + text + the marks of `event` + "."; nothing when the text is empty
// or the same clause was written before in this entry.
QString EntryDetails::clause(const QString& label, const QString& text, qint64 event) {
    if (text.isEmpty()) return {};
    const QString plain = label + text;
    if (written_.contains(plain)) return {};
    written_.insert(plain);
    return plain + marks_of(event) + u'.';
}

QString EntryDetails::life_dates_marks() {
    QString out;
    if (birth_ >= 0 && !shown_.birth_place) out += marks_of(events_[size_t(birth_)].id);
    if (death_ >= 0 && !(sobyt_ && (death_ == death_place_ || death_ == cause_)))
        out += marks_of(events_[size_t(death_)].id);
    // Two clauses' marks in one bracket: " [1] [2]" reads as " [1, 2]".
    out.replace(QStringLiteral("] ["), QStringLiteral(", "));
    return out;
}

QString EntryDetails::birth_place_marks() {
    return birth_ >= 0 && shown_.birth_place ? marks_of(events_[size_t(birth_)].id) : QString();
}

QString EntryDetails::after_birth_place() {
    if (!sobyt_) return {};
    QString out;
    for (const Event& e : events_)
        if (is_baptism(e)) out += clause(ph::kBaptism, parts(e), e.id);
    if (death_place_ >= 0) {
        const Event& e = events_[size_t(death_place_)];
        out += clause(ph::kDeathPlace, data(e.place.trimmed()), e.id);
        if (u_.index) u_.index->place(e.place.trimmed());
    }
    if (cause_ >= 0) {
        const Event& e = events_[size_t(cause_)];
        out += clause(ph::kDeathCause, data(e.cause.trimmed()), e.id);
    }
    for (const Event& e : events_)
        if (is_tag(e, "BURI")) out += clause(ph::kBurial, parts(e), e.id);
    for (const Event& e : events_)
        if (is_tag(e, "CREM")) out += clause(ph::kCremation, parts(e), e.id);
    return out;
}

QString EntryDetails::after_occupation() {
    if (!sobyt_) return {};
    QString out;
    // The plain entry shows one occupation and one residence when on: the
    // event that holds nothing more is not written again.
    bool occupation_shown = !shown_.occupation, residence_shown = !shown_.residence;
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event& e = events_[i];
        if (is_baptism(e) || is_tag(e, "BURI") || is_tag(e, "CREM")) continue;
        if (int(i) == birth_ || int(i) == death_) continue;
        const bool bare = e.date.isEmpty();
        if (!occupation_shown && is_tag(e, "OCCU") && bare && e.place.isEmpty() && e.val == *shown_.occupation) {
            occupation_shown = true;
            continue;
        }
        if (!residence_shown && is_tag(e, "RESI") && bare && (e.val.isEmpty() || e.val == u"Y") &&
            e.place == *shown_.residence) {
            residence_shown = true;
            continue;
        }
        const QString label = data(person_event_label(e.tag, e.type));
        const QString what = parts(e);
        const QString type = e.type.trimmed();
        if (!what.isEmpty() || type.isEmpty())
            out += clause(u' ' + label + QStringLiteral(": "), what, e.id);
        // An event told by its TYPE alone ("1 EVEN" / "2 TYPE Военная служба")
        // is its label: «Военная служба.»; a tag with a label of its own has
        // the type after it: «Окончание учёбы: Гимназия.»
        else if (event_named_by_type(e.tag, e.type))
            out += clause(QString(), u' ' + label, e.id);
        else
            out += clause(u' ' + label + QStringLiteral(": "), data(type), e.id);
    }
    QStringList names;
    if (named_again_.contains(person_))
        for (const QString& name : fq::other_names(u_.dm.con1, person_)) names << data(name);
    if (!names.isEmpty()) out += clause(ph::kOtherNames, names.join(QStringLiteral("; ")), -1);
    return out;
}

// The family's events in file order, "брак 18.02.1831, Москва [4]", joined by
// ", "; their citations and the family's own join the entry's.
QString EntryDetails::family_events(qint64 family) {
    read_citations(fq::kFamily, family);
    if (!families_with_events_.contains(family)) return {};
    QStringList items;
    for (const Event& e : fq::events(u_.dm.con1, fq::kFamily, family)) {
        const QString what = parts(e);
        items << data(family_event_label(e.tag, e.type)) + (what.isEmpty() ? QString() : u' ' + what) +
                     marks_of(e.id);
    }
    return items.join(QStringLiteral(", "));
}

// The other partner's name, then the family's events; a living partner's
// marriage is as hidden as the partner.
QString EntryDetails::family_item(const fq::Partnership& p) {
    const qint64 partner = p.partner.isNull() ? 0 : p.partner.toLongLong();
    const QString name = partner > 0 ? partner_names_.fio(partner) : QString();
    QString item = name.isEmpty() ? ph::kUnknownSpouse : data(name);
    if (u_.index && partner > 0) u_.index->mention(partner);
    if (partner > 0 && hidden(partner)) return item;
    const QString events = family_events(p.family);
    if (!events.isEmpty()) item += QStringLiteral(", ") + events;
    return item;
}

void EntryDetails::read_families() {
    families_read_ = true;
    std::vector<std::pair<qint64, fq::Partnership>> by_partner;
    {
        const std::vector<family_queries::FamilyRow> rows = family_queries::family_rows(u_.dm.con1);
        by_partner.reserve(rows.size() * 2);
        // Two passes and a stable sort keep a person's families as husband
        // before those as wife, each in stored order.
        for (const family_queries::FamilyRow& f : rows)
            if (f.husb_is_integer) by_partner.emplace_back(f.husb, fq::Partnership{f.n, f.wife_value, false});
        for (const family_queries::FamilyRow& f : rows)
            if (f.wife_is_integer) by_partner.emplace_back(f.wife, fq::Partnership{f.n, f.husb_value, true});
    }
    std::stable_sort(by_partner.begin(), by_partner.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<qint64, std::pair<quint32, quint32>>> groups;
    families_.reserve(by_partner.size());
    for (auto& [person, partnership] : by_partner) {
        if (groups.empty() || groups.back().first != person)
            groups.push_back({person, {quint32(families_.size()), 0}});
        ++groups.back().second.second;
        families_.push_back(std::move(partnership));
    }
    families_of_.build(groups);
}

std::span<const fq::Partnership> EntryDetails::partnerships(qint64 person) {
    if (!families_read_) read_families();
    const auto* group = families_of_.find(person);
    if (!group) return {};
    return std::span<const fq::Partnership>(families_).subspan(group->first, group->second);
}

bool EntryDetails::families_of(qint64 person, std::vector<qint64>& out) {
    if (!brak_) return false;
    out.clear();
    for (const fq::Partnership& p : partnerships(person)) add_family_once(out, p.family);
    return true;
}

QString EntryDetails::marriages() {
    if (!brak_) return {};
    QStringList items;
    for (const fq::Partnership& p : partnerships(person_)) items << family_item(p);
    if (items.isEmpty()) return {};
    return ph::kMarriages + items.join(QStringLiteral("; ")) + u'.';
}

QString EntryDetails::sources() {
    if (!istoch_) return {};
    std::vector<const fq::Citation*> rest;
    for (const fq::Citation& c : cites_)
        if (c.event == 0 || std::find(carried_.begin(), carried_.end(), c.event) == carried_.end()) rest.push_back(&c);
    const QString marks = notes_.marks(rest);
    if (marks.isEmpty()) return {};
    // The marks' own leading blank goes: " Источники: [2, 5]."
    return ph::kSources + (wiki_ ? marks : marks.mid(1)) + u'.';
}

QString EntryDetails::notice() const { return made_before_facts_ ? ph::kOldDatabase : QString(); }

QString EntryDetails::spouse_role(bool partner_is_husband) const {
    if (!brak_) return {};
    return partner_is_husband ? ph::kHusband : ph::kWife;
}

QString EntryDetails::spouse_marriage(qint64 family) {
    if (!brak_) return {};
    cites_.clear();
    carried_.clear();
    QString events = family_events(family);
    if (events.isEmpty()) return {};
    events[0] = events[0].toUpper();
    QString out = u' ' + events + u'.';
    out.replace(QStringLiteral(".."), QStringLiteral("."));
    return out;
}
