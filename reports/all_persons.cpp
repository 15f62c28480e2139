#include "session/form1_unit.h"

#include "reports/person_entry.h"
#include "reports/phrases.h"
#include "reports/report_frame.h"
#include "store/database.h"

#include <exception>

namespace {

// Holds the unit busy while the report runs, also when it throws.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = previous_; }

private:
    bool& flag_;
    bool previous_;
};

// Puts the window back at rest when the report ends, normally or by a failure:
// menus enabled again if they were locked, Persons unsorted, the idle status
// line, both tables closed. Never throws: it may run while an exception unwinds.
class ReportRest {
public:
    explicit ReportRest(Form1Unit& u) : u_(u), exceptions_(std::uncaught_exceptions()) {}
    ~ReportRest() {
        const bool failed = std::uncaught_exceptions() > exceptions_;
        try {
            if (menus_locked) u_.ui.enable_menus(true);
            // Closing first spares rebuilding the unsorted snapshot just to drop it.
            u_.dm.tbl1.close();
            u_.dm.tbl1.sort_by_fio(false);
            if (started && failed) u_.ui.set_status(u_.about_line);
            u_.dm.tbl2.close();
        } catch (...) {
        }
    }
    ReportRest(const ReportRest&) = delete;
    ReportRest& operator=(const ReportRest&) = delete;

    bool menus_locked = false;
    bool started = false;

private:
    Form1Unit& u_;
    int exceptions_;
};

// A deferred transaction around reads only: it holds SQLite's shared lock for
// its length and never blocks on, or blocks, a writer before the first read.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db) : db_(db), own_(!db.in_transaction()) {
        if (own_) db_.exec(QStringLiteral("BEGIN"));
    }
    ~ReadTransaction() {
        if (own_) db_.rollback();
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
    bool own_;
};

}  // namespace

void Form1Unit::all_persons() {
    BusyFlag busy(busy_);
    report_kind = 1;
    ReportRest rest(*this);
    // Ordering a table that is not open yet costs nothing; doing it first keeps
    // the snapshot from being sorted once for the count and once more below.
    if (!dm.tbl1.is_open()) dm.tbl1.sort_by_fio(options.nado_sort);
    dm.tbl1.open();
    dm.tbl2.open();
    if (dm.tbl1.record_count() == 0) {
        ui.show_message(phrases::kNoPersonsInDatabase);
        return;
    }

    rest.started = true;
    ui.enable_menus(false);
    rest.menus_locked = true;
    ui.set_status(phrases::kWait);
    dm.tbl1.sort_by_fio(options.nado_sort);
    person_count = 0;
    ui.show_report_view(true);
    ui.show_chooser(false);
    document.clear_document();
    document.set_title(phrases::kTitleAllPersons);
    ui.process_messages();
    if (options.nado_wiki) report_frame::write_wiki_opening(*this, phrases::kTitleAllPersons);

    {
        // One read transaction for the whole walk: SQLite then takes its file
        // lock once instead of once per statement, several per person.
        ReadTransaction reading(dm.con1);
        PersonEntry entry(*this);
        const qint64 total = dm.tbl1.record_count();
        qint64 done = 0;
        for (dm.tbl1.first(); !dm.tbl1.eof(); dm.tbl1.next()) {
            ui.show_progress(done++, total);
            entry.print_one_1();
        }
    }

    report_frame::write_closing(*this);
    document.save_document(report_path());
    ui.enable_menus(true);
    rest.menus_locked = false;
    // Every person was left out for want of a name: the file is saved all the
    // same, but nothing is announced as done and nothing empty is opened.
    if (person_count == 0) {
        ui.show_message(phrases::kNobodyInReport);
        ui.set_status(about_line);
        return;
    }
    ui.set_status(phrases::kAllPersonsDoneStatus);
    if (options.nado_vnesh)
        ui.open_with_associated_program(report_path());
    else
        ui.show_message(phrases::kAllPersonsDoneMessage);
    ui.set_status(about_line);
    // Persons goes back to its stored order and both tables close in `rest`.
}
