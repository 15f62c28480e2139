#pragma once

#include "document/marks.h"

#include <QString>
#include <QHash>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <span>
#include <vector>

class Database;
struct ReportContext;

// The indexes of names and places of one report, collected while the report
// is written. The run that writes the report owns the index and puts it into
// `ReportContext::index` for its length (`IndexScope`); every clause that
// names a person or prints a place then feeds it with one call:
//
//   if (u.index) u.index->mention(person_no);      // a person named in a clause
//   if (u.index) u.index->place(text);             // a place the entry prints
//
// Both count for the entry begun last (`begin_entry`), whose key is what the
// entry shows: its register code, its running number or «пок. N». Persons are
// told apart by their number N; a person's name and years come from the
// entry that describes it, or else from the database when the index is
// written. A key is listed once per person and place, in the order met.
class ReportIndex {
public:
    explicit ReportIndex(Database& db) : db_(db) {}

    // The generation being written, for the keys «пок. N» of a register
    // whose entries carry neither codes nor numbers.
    void set_generation(qint32 generation) { generation_ = generation; }
    qint32 generation() const { return generation_; }

    // The entry of person `person_no` under `key` begins; `fio`, `birth` and
    // `death` as stored (DR and DD).
    void begin_entry(const QString& key, qint64 person_no, const QString& fio, const QVariant& birth,
                     const QVariant& death);
    // Person `person_no` is named by the current entry without being its
    // subject; numbers 0 and below name nobody.
    void mention(qint64 person_no);
    // Every child with a name of `family`, as the children clause names them.
    void mention_children(qint64 family);
    // The current entry prints the place `text`; an empty text counts not.
    void place(const QString& text);
    // The number of the entry begun last among the entries with a key (the
    // number its paragraph's mark carries), kNoEntry when it has no key.
    quint32 current_entry() const { return current_entry_; }

    // With the living hidden: `living` tells whether a person counts as
    // living, whose line then has no years.
    void set_living_rule(std::function<bool(qint64)> living) { living_ = std::move(living); }
    bool empty_of_names() const { return persons_.empty(); }
    bool empty_of_places() const { return places_.empty(); }
    // The lines are handed over one at a time, each as it is made: an index of
    // a million persons is not held twice.
    // With each line come the groups of its keys (own entries, «упом.»
    // entries), each with its entries' numbers and where it ends in the line.
    using LineSink = std::function<void(const QString& line, std::span<const IndexKeyGroup> groups)>;
    // One line per person, in the Russian order of the names, ties by number:
    // "Меншиков Александр Данилович (1673–1729) — 1, 4-1; упом. 2-1, 3-1".
    // Persons known only by number are read from the database here. Ends the
    // collecting: nothing may be added to the index afterwards.
    void name_lines(const LineSink& each);
    // One line per place, in Russian order: "Москва — 1, 3-2".
    void place_lines(const LineSink& each) const;

private:
    // A report names a million persons and prints a place in most entries:
    // what is kept until the end is numbers. Each entry's key text is kept
    // once (`key_text_`); a person or a place points to the entries that
    // name it by their ordinal among the entries with a key; names, years
    // and places are kept once per distinct text.
    static constexpr quint32 kNone = kNoEntry;
    static constexpr quint32 kMentioned = 0x80000000u;   // on an entry ordinal: a mention only
    struct Person {
        qint64 number = 0;
        quint32 name = kNone;   // into names_; kNone until an entry or the database tells it
        quint32 born = 0;       // into years_: the year of the birth, of the death
        quint32 died = 0;
        quint32 last_own = kNone;         // the ordinals last listed, to list each key once
        quint32 last_mentioned = kNone;
    };
    struct Place {
        QString text;
        quint32 last = kNone;
    };
    // Which thing (person or place) an entry ordinal belongs to, in the order met.
    struct Ref {
        quint32 owner;
        quint32 entry;   // the ordinal, with kMentioned for a mention
    };
    QStringView key_of(quint32 entry) const;
    bool same_key(quint32 entry) const;
    quint32 person_slot(qint64 person_no);
    quint32 intern_name(const QString& fio);
    quint32 intern_year(const QVariant& date);
    quint32 year_id(const QString& year);
    void learn(Person& p, const QString& fio, const QVariant& birth, const QVariant& death);
    size_t append_keys(QString& out, const std::vector<quint32>& entries, size_t from, size_t to,
                       std::vector<IndexKeyGroup>& groups) const;

    Database& db_;
    qint32 generation_ = 1;
    quint32 current_entry_ = kNone;   // the ordinal of the current entry's key; kNone without one
    qint64 current_person_ = 0;
    QString key_text_;
    std::vector<quint32> key_ends_;   // where each entry's key ends in key_text_
    std::vector<quint32> slot_by_number_;   // person number -> slot, kNone where none
    QHash<qint64, quint32> slot_of_;        // the numbers beyond that array
    std::vector<Person> persons_;
    std::vector<Ref> person_refs_;
    std::vector<QString> names_;
    QHash<QString, quint32> name_ids_;
    std::vector<QString> years_{QString()};   // years_[0] is the empty text: no year
    QHash<QString, quint32> year_ids_;
    QHash<QString, quint32> date_years_;   // a stored date's text -> its year
    QHash<QString, quint32> place_ids_;
    std::vector<Place> places_;
    std::vector<Ref> place_refs_;
    std::function<bool(qint64)> living_;
};

// Puts `index` into the report context for the lifetime of the scope, and
// takes it out again however the scope ends.
class IndexScope {
public:
    IndexScope(ReportContext& u, ReportIndex* index);
    ~IndexScope();
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;

private:
    ReportContext& u_;
};

namespace report_index {

// The years of a life for the index: "(1673–1729)", "(р. 1673)", "(ум. 1729)",
// or empty when neither date has a year.
QString life_years(const QVariant& birth, const QVariant& death);

// Begins the index's entry of the current row of `tbl1`, which the entry
// about to be written (the next running number) describes under the
// register code `code` it was given.
void begin_entry(ReportContext& u, const QString& code);
// The same with the row's number, name and dates (DR, DD) read already.
void begin_entry(ReportContext& u, const QString& code, qint64 person_no, const QString& fio, const QVariant& birth,
                 const QVariant& death);

// The key of an entry the index points to: the code shown where the
// register shows codes, else the running number where entries are numbered,
// else the generation («пок. 3»).
QString entry_key(const ReportContext& u, const QString& code, const QString& number);

// Writes the indexes the options ask for after everything else the report
// has written: a heading «Указатель имён» / «Указатель мест» and one
// paragraph per line; in the wiki form (after the table) a heading line
// "== Указатель имён ==" and one "* " line per item.
void write_indexes(ReportContext& u, ReportIndex& index);

}  // namespace report_index
