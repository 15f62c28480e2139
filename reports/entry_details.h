#pragma once

#include "reports/living_rule.h"
#include "reports/person_names.h"
#include "reports/source_notes.h"
#include "store/fact_queries.h"
#include "store/number_index.h"

#include <QSet>
#include <unordered_set>
#include <deque>
#include <QString>
#include <optional>
#include <span>
#include <vector>

struct ReportContext;
class ReportDocument;

// What the options for a published register add to the entries of one
// report: every event of the person (nado_sobyt), the marriages (nado_brak),
// sources as numbered notes (nado_istoch) and living persons hidden
// (nado_zhiv). One object serves every entry of a report, in order: the
// notes are numbered across the report and written after it. The clauses
// come back with their data written as the entry writes data (escaped in
// the wiki form) and their own leading blank and full stop.
class EntryDetails {
public:
    explicit EntryDetails(ReportContext& unit);

    // True when some entry may differ from the plain one.
    bool on() const { return on_; }
    bool hides_living() const { return zhiv_; }
    // True when the person's details are hidden (a partner's in a marriage
    // or a spouse line): the entry is the name part and " Сведения скрыты.".
    bool hidden(qint64 person);

    // What the plain entry shows of the person's row: the raw birth and death
    // dates, the birth place, and the occupation and residence when their
    // clauses are printed.
    struct Shown {
        std::optional<QString> birth_sort;   // DR2
        std::optional<QString> birth_date;
        std::optional<QString> birth_place;
        std::optional<QString> death_date;
        std::optional<QString> occupation;
        std::optional<QString> residence;
    };
    // Starts the entry of `person`: its facts are read here, once.
    void begin(qint64 person, const Shown& shown);
    // True when the entry begun is of a living person to hide.
    bool entry_hidden();
    // The clauses of the entry, each called once in the entry's order.
    QString life_dates_marks();
    QString birth_place_marks();
    QString after_birth_place();
    QString after_occupation();
    QString marriages();
    // " Источники: [2, 5]." for the citations no clause carried.
    QString sources();

    // The families in which `person` is a partner: those naming the person
    // as HUSB (stored order), then as WIFE. Familys is read once per report.
    std::span<const fact_queries::Partnership> partnerships(qint64 person);

    // The families whose children the children clause names, as
    // families_of(db, person) gives them, from the families read for the
    // marriages; false when marriages are off and they are not read.
    bool families_of(qint64 person, std::vector<qint64>& out);

    // A spouse line of the descending register: its beginning by the
    // partner's role ("Муж: ", "Жена: ") and its end (the family's events),
    // both empty unless marriages are on.
    QString spouse_role(bool partner_is_husband) const;
    QString spouse_marriage(qint64 family);

    // After the report's closing lines: the notes, when any were used.
    void write_notes(ReportDocument& document) const { notes_.write(document); }

    // What the report's result message adds: that the database was made
    // before the tables of facts and only its next import brings the events,
    // sources and other names asked for; empty otherwise.
    QString notice() const;

private:
    using Event = fact_queries::Event;
    fact_queries::LifeFacts life_facts(const Shown& shown) const;
    QString data(const QString& text) const;
    QString parts(const Event& e) const;
    QString marks_of(qint64 event);
    QString clause(const QString& label, const QString& text, qint64 event);
    int first_index(const char* tag, bool with_place = false) const;
    QString family_item(const fact_queries::Partnership& p);
    QString family_events(qint64 family);
    void read_citations(int owner, qint64 n);

    ReportContext& u_;
    bool sobyt_, brak_, istoch_, zhiv_, wiki_, facts_, on_;
    bool made_before_facts_ = false;
    SourceNotes notes_;
    std::optional<LivingRule> living_;
    // Who has other names and citations at all, which families have events:
    // most have none, and a lookup in memory is cheaper than a statement
    // that finds nothing.
    std::unordered_set<qint64> named_again_;
    std::unordered_set<qint64> cited_;
    std::unordered_set<qint64> families_with_events_;
    // The families of each partner, husbands' families first: a person's
    // stretch of families_ by number. Filled on the first question.
    void read_families();
    std::vector<fact_queries::Partnership> families_;
    NumberIndex<std::pair<quint32, quint32>> families_of_;
    bool families_read_ = false;

    // The events of the persons whose entries are written; the names of the
    // partners their marriages name.
    fact_queries::PersonEvents person_events_;
    PersonNames partner_names_;

    // The entry being written.
    qint64 person_ = 0;
    Shown shown_;
    std::vector<Event> events_;
    // The citations of the person and of the families the entry describes;
    // a deque, so that the notes may point into it while it grows.
    std::deque<fact_queries::Citation> cites_;
    std::vector<qint64> carried_;   // events whose citations a clause carried
    QSet<QString> written_;         // clause texts written in this entry
    fact_queries::LifeFacts life_;   // what the rule for the living reads
    int birth_ = -1, death_ = -1, death_place_ = -1, cause_ = -1;
};
