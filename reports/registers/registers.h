#pragma once

#include "reports/registers/family_links.h"
#include "reports/person_entry.h"
#include "reports/registers/register_codes.h"
#include "reports/registers/register_number.h"
#include "reports/registers/walk_trail.h"

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

struct ReportContext;
class Transaction;

// The ascending and descending registers and their generation walk; with
// `report_kind` AscendingSurnames or DescendingSurnames the same walks collect surnames instead of writing.
//
// The drivers expect `tbl1` and `tbl2` open (the chooser opens them; they are
// opened here too when not) and the main person's number as the chooser's key
// value. They close the tables at their end. A failure rolls back every change
// to the database made by the run, puts the window back at rest (menus on,
// tables closed, idle status line) and is rethrown.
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

    void rospis();        // ascending register (ReportKind::Ascending)
    void niz_rospis();    // descending register (ReportKind::Descending)
    void surnames();      // surname list of an ascending register (AscendingSurnames)
    void surnames2();     // surname list of a descending register (DescendingSurnames)

    void poisk_roditeley(qint32 person_no);
    void poisk_detey2(qint32 person_no);
    void poisk_supr2(qint32 person_no);
    void print_supr2(qint32 person_no);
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

private:
    void run_register(const QString& title, const std::function<void()>& body);
    void finish_register(Transaction& transaction);
    // What the walk keeps beside each `gen_entry`: its place in the trail of
    // lines and, in the ascending walk, the exact register number of the child
    // through whom the person was reached (`link_no` holds it only while it
    // fits in 63 bits).
    struct WalkItem {
        qint64 node = 0;
        RegisterNumber link;
    };
    using PerPerson = void (Registers::*)(qint32);

    void check_main_person();
    void open_register(const QString& title);
    void start_walk(quint8 sex, qint64 link_no);
    void walk(PerPerson per_person, bool headers);
    void surname_list(qint64 main_link, PerPerson per_person);
    void close_register();
    void add_parent(qint32 person_no, const RegisterNumber& child_no, qint64 from_node);
    // The child by number, or by rowid when `rowid` is above 0 (the number is
    // then read from the row).
    void add_child(qint32 person_no, qint64 from_node, qint64 rowid = 0);
    void start_links();
    PersonEntry entry() { return PersonEntry(u_, links_.get(), &codes_); }
    void store_codes();
    void load_links_when_due();
    void write_ascending_entry();
    bool generation_full(const QString& message);
    void report_cycle(qint32 person_no, bool ascending);
    void report_too_deep();
    void collect_surname(const QString& field);
    void list_collected_surnames();
    void collection_step();

    ReportContext& u_;
    qint64 limit_ = kGenerationLimit;
    qint32 max_generations_ = kMaxGenerations;
    bool stopped_ = false;
    qint64 links_after_ = -1;   // -1: decided by the size of Persons
    qint64 links_due_ = 0;
    std::unique_ptr<FamilyLinks> links_;
    RegisterCodes codes_;
    WalkTrail trail_;
    std::vector<WalkItem> cur_items_;
    std::vector<WalkItem> next_items_;
    std::unordered_set<qint32> cycles_reported_;
    QSet<QString> collected_;   // surnames put into Surnames by this run
    qint64 persons_reached_ = 0;  // by the walk of a surname list
};
