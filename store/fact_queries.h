#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <vector>

class Database;
class Statement;

// The statements that read the facts beyond Persons and Familys for a
// report's entries: events, other names, citations with their sources, the
// families of a partner and what the rule for living persons needs. Each is
// prepared once for the connection and looked up through the indexes of the
// tables of facts; none changes the database. Failures throw DatabaseError.
namespace fact_queries {

// True when the database holds the tables of facts (a database made before
// them holds none until its next import).
bool available(Database& db);

// Creates the indexes the lookups below use where they are missing. Belongs
// after a bulk load (inside its transaction) or into a new database.
void create_indexes(Database& db);

// Owners of events and citations, as the table stores them.
constexpr int kPerson = 0;
constexpr int kFamily = 1;

// One event as the entry reads it; NULL texts are empty.
struct Event {
    qint64 id = 0;
    QString tag, type, val, date, date2, place, cause;
};
// The events of a person or family (`owner`), in file order.
std::vector<Event> events(Database& db, int owner, qint64 n);

// The events of persons, each answer as events(db, kPerson, n) gives it, for
// a walk that asks person after person. Once a walk has asked a few numbers
// one after the other, the events of the numbers that follow are read a
// stretch at a time in one statement (rows of neighbouring persons lie
// together in the table), each stretch as long as the run so far, up to a
// limit: a walk that jumps about reads little it does not use. Any other
// question is answered by events() itself. The tables must not change while
// it is in use.
class PersonEvents {
public:
    explicit PersonEvents(Database& db) : db_(db) {}
    void of(qint64 person, std::vector<Event>& out);

    // The run of numbers one after the other that starts reading stretches,
    // and the longest stretch one statement reads.
    static constexpr qint64 kRunBeforeStretch = 4;
    static constexpr qint64 kLongestStretch = 64;

private:
    void read_stretch(qint64 from, qint64 length);
    QString tag_at(const Statement& s, int column);

    Database& db_;
    qint64 last_ = 0;
    qint64 run_ = 0;   // numbers asked one after the other, up to `last_`
    // The stretch held: numbers [from_, to_), number n's events are
    // [first_[n - from_], first_[n - from_ + 1]) of held_.
    qint64 from_ = 0, to_ = 0;
    std::vector<Event> held_;
    // The tags met so far, each text decoded once and shared by its events.
    std::vector<std::pair<QByteArray, QString>> tags_;
    std::vector<qint32> first_;
};

// The names of a person after the first (SEQ above 1), in file order; NULL
// and empty names are left out.
std::vector<QString> other_names(Database& db, qint64 n);

// The persons with a name after the first, each once, in no particular
// order: a report asks other_names only of them.
std::vector<qint64> persons_with_other_names(Database& db);

// The families with at least one event, each once, in no particular order:
// a report asks the events of the others not at all.
std::vector<qint64> families_with_events(Database& db);

// Every person (owner 0) and family (owner 1) with a citation, each once, in
// no particular order, as owner + 2 * N: a report asks citations only of them.
std::vector<qint64> owners_with_citations(Database& db);

// One citation with the source it names: `event` is 0 for a citation of the
// person or family itself; the source's fields are empty for an inline one
// (SOURCE 0) or a source the file does not hold.
struct Citation {
    qint64 event = 0;
    qint64 source = 0;
    QString page, text;
    QString title, author, publ;
};
// The citations of a person or family, in file order.
std::vector<Citation> citations(Database& db, int owner, qint64 n);

// A family in which a person is a partner: its number, the other partner's
// field as read (NULL as a null QVariant) and whether that partner is the
// husband.
struct Partnership {
    qint64 family = 0;
    QVariant partner;
    bool partner_is_husband = false;
};

// What the rule for living persons reads of one person: the birth's sort
// date and whether a death, burial or cremation is recorded.
struct LifeFacts {
    bool found = false;
    QString birth_sort;   // "YYYY-MM-DD", empty when unknown
    bool dead = false;
};
// From the first Persons row with that number: DR2 and whether DD is set.
LifeFacts life_row(Database& db, qint64 person);
// life_row of every person at once, in stored order (a number met again
// after its first row is given again): `each` gets the number and the facts.
// Rows whose number is not an integer are left out.
void each_life_row(Database& db, const std::function<void(qint64 person, const LifeFacts& facts)>& each);
// Adds what the person's events say: a death, burial or cremation; the
// first birth or baptism event's sort date where the birth's is unknown.
void add_life_events(Database& db, qint64 person, LifeFacts& facts);

// The parents, partners and children of `person` (numbers above 0, possibly
// repeated).
std::vector<qint64> relatives(Database& db, qint64 person);

}  // namespace fact_queries
