#pragma once

#include "base/report_kind.h"
#include "reports/registers/family_links.h"
#include "reports/entry_details.h"
#include "reports/person_entry.h"
#include "reports/registers/register_codes.h"
#include "reports/registers/register_number.h"
#include "reports/registers/walk_trail.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

struct ReportContext;
class Transaction;

// One person of a generation of the register walk.
struct gen_entry {
    qint32 person_no = 0;
    quint8 sex = 0;        // 1 for a man (ascending numbers follow it)
    qint64 node = 0;       // the entry's place in the trail of lines
    // Ascending: the exact register number of the child through whom the
    // person was reached.
    RegisterNumber link;
};

// The state of one register run: the generation being walked and the one
// being collected, where the walk stands, and the code of the entry being
// written. It lives in the Registers object for the length of the run.
struct RegisterWalk {
    std::vector<gen_entry> cur_gen;    // grows as needed
    std::vector<gen_entry> next_gen;
    qint64 cur_index = 0;              // 1-based place in cur_gen
    qint32 generation_no = 0;
    qint64 walk_count = 0;             // descending: persons walked so far
    QString cur_code;
    qint32 main_person = 0;
};

// The ascending and descending registers and their generation walk, and the
// surname lists of both, which run the same walks collecting surnames instead
// of writing. Each takes the number of its main person.
//
// The drivers open `tbl1` and `tbl2` when they are not open and close them at
// their end. A failure rolls back every change to the database made by the
// run, puts the window back at rest (menus on, tables closed, idle status
// line) and is rethrown. One object may run several registers one after the
// other; the walk state of each run starts afresh.
class Registers {
public:
    // A generation stops growing at this many collected entries (see
    // set_generation_limit).
    static constexpr qint64 kGenerationLimit = 9998;
    // A walk writes at most this many generations (the main person's
    // included), then stops with a message, as it stops a line at a cycle:
    // a chain of links that long is an error in the data.
    static constexpr qint32 kMaxGenerations = 10000;
    // Lowered by tests only.
    void set_max_generations(qint32 generations) { max_generations_ = generations; }

    explicit Registers(ReportContext& unit) : u_(unit) {}

    void rospis(qint32 main_person);       // ascending register (ReportKind::Ascending)
    void niz_rospis(qint32 main_person);   // descending register (ReportKind::Descending)
    void surnames(qint32 main_person);     // surname list of an ascending register
    void surnames2(qint32 main_person);    // surname list of a descending register
    // The one of the four that `kind` names (Ascending, Descending,
    // AscendingSurnames, DescendingSurnames); any other kind does nothing.
    void run(ReportKind kind, qint32 main_person);

    void poisk_roditeley(qint32 person_no);
    void poisk_detey2(qint32 person_no);
    void poisk_supr2(qint32 person_no);
    // With `family` (above 0) the line belongs to that family, the partner
    // being its husband or not: the details of marriages and of the living
    // then apply; `marriage_hidden` leaves the family's events out (the other
    // partner is living).
    void print_supr2(qint32 person_no, qint64 family = 0, bool partner_is_husband = false,
                     bool marriage_hidden = false);
    void print_fam();     // surnames of the current Persons row into Surnames
    void print_fam2();

    // When the next generation already holds `limit` entries and one more
    // family is found, the walk shows the size message and stops. Lowered by
    // tests only.
    void set_generation_limit(qint64 limit) { limit_ = limit; }
    // The descending walk reads the links between persons into memory once it
    // has walked this many persons (by default a 32nd part of all persons, at
    // least kLinksAfterAtLeast): from there on each person costs a few memory
    // lookups instead of several statements, while a short walk never pays
    // for reading every family. Tests set 0 (from the start) or a number
    // never reached.
    static constexpr qint64 kLinksAfterAtLeast = 2000;
    void set_links_after(qint64 persons_walked) { links_after_ = persons_walked; }
    // True when the last walk was stopped by the size check.
    bool stopped_by_size() const { return stopped_; }
    // The messages of the last run that say it is incomplete (the size check,
    // the depth stop, each cycle), in the order they were shown.
    const QStringList& stop_reasons() const { return stop_reasons_; }

private:
    using PerPerson = void (Registers::*)(qint32);

    void run_register(qint32 main_person, const QString& title, const std::function<void()>& body);
    void finish_register(Transaction& transaction);
    void check_main_person(qint32 main_person);
    void open_register(const QString& title);
    void write_book_title();
    void start_walk();
    void walk(PerPerson per_person, bool headers);
    void surname_list(qint32 main_person, PerPerson per_person);
    void close_register();
    void add_parent(qint32 person_no, const RegisterNumber& child_no, qint64 from_node);
    // The child by number, or by rowid when `rowid` is above 0 (the number is
    // then read from the row).
    void add_child(qint32 person_no, qint64 from_node, qint64 rowid = 0);
    void start_links();
    PersonEntry entry() { return PersonEntry(u_, links_.get(), &codes_, &w_.cur_code, details_.get()); }
    void store_codes();
    void load_links_when_due();
    void write_ascending_entry();
    bool generation_full(const QString& message);
    void stop_with(const QString& message);
    void report_cycle(qint32 person_no, bool ascending);
    void report_too_deep();
    void collect_surname(const QString& field);
    void list_collected_surnames();
    void collection_step();

    ReportContext& u_;
    qint64 limit_ = kGenerationLimit;
    qint32 max_generations_ = kMaxGenerations;
    bool stopped_ = false;
    QStringList stop_reasons_;
    qint64 links_after_ = -1;   // -1: decided by the size of Persons
    qint64 links_due_ = 0;
    std::unique_ptr<FamilyLinks> links_;
    std::unique_ptr<EntryDetails> details_;   // for the length of one run
    RegisterCodes codes_;
    WalkTrail trail_;
    RegisterWalk w_;
    std::unordered_set<qint32> cycles_reported_;
    QSet<QString> collected_;   // surnames put into Surnames by this run
    qint64 persons_reached_ = 0;  // by the walk of a surname list
};
