#include "reports/all_persons.h"

#include "base/command_guard.h"
#include "reports/report_context.h"

#include "reports/person_entry.h"
#include "reports/phrases.h"
#include "reports/report_frame.h"
#include "store/database.h"


namespace {

}  // namespace

void write_all_persons(ReportContext& u) {
    u.report_kind = ReportKind::AllPersons;
    // The window goes back at rest when the report ends, normally or by a
    // failure: menus enabled again if they were locked, Persons unsorted, the
    // idle status line after a failure, both tables closed.
    struct {
        bool menus_locked = false;
        bool started = false;
    } rest;
    const CommandGuard to_rest(CommandGuard::Always, [&u, &rest](bool failed) {
        if (rest.menus_locked) u.ui.enable_menus(true);
        // Closing first spares rebuilding the unsorted snapshot just to drop it.
        u.dm.tbl1.close();
        u.dm.tbl1.sort_by_fio(false);
        if (rest.started && failed) u.ui.set_status(u.about_line);
        u.dm.tbl2.close();
    });
    // Ordering a table that is not open yet costs nothing; doing it first keeps
    // the snapshot from being sorted once for the count and once more below.
    if (!u.dm.tbl1.is_open()) u.dm.tbl1.sort_by_fio(u.options.nado_sort);
    u.dm.tbl1.open();
    u.dm.tbl2.open();
    if (u.dm.tbl1.record_count() == 0) {
        u.ui.show_message(phrases::kNoPersonsInDatabase);
        return;
    }

    rest.started = true;
    u.ui.enable_menus(false);
    rest.menus_locked = true;
    u.ui.set_status(phrases::kWait);
    u.dm.tbl1.sort_by_fio(u.options.nado_sort);
    u.person_count = 0;
    u.ui.show_report_view(true);
    u.ui.show_chooser(false);
    u.document.clear_document();
    u.document.set_title(phrases::kTitleAllPersons);
    u.ui.process_messages();
    if (u.options.nado_wiki) report_frame::write_wiki_opening(u, phrases::kTitleAllPersons);

    {
        // One read transaction for the whole walk: SQLite then takes its file
        // lock once instead of once per statement, several per person.
        ReadTransaction reading(u.dm.con1);
        PersonEntry entry(u);
        const qint64 total = u.dm.tbl1.record_count();
        qint64 done = 0;
        for (u.dm.tbl1.first(); !u.dm.tbl1.eof(); u.dm.tbl1.next()) {
            u.ui.show_progress(done++, total);
            entry.print_one_1();
        }
    }

    report_frame::write_closing(u);
    u.document.save_document(u.report_path());
    u.ui.enable_menus(true);
    rest.menus_locked = false;
    // Every person was left out for want of a name: the file is saved all the
    // same, but nothing is announced as done and nothing empty is opened.
    if (u.person_count == 0) {
        u.ui.show_message(phrases::kNobodyInReport);
        u.ui.set_status(u.about_line);
        return;
    }
    u.ui.set_status(phrases::kAllPersonsDoneStatus);
    if (u.options.nado_vnesh)
        u.ui.open_with_associated_program(u.report_path());
    else
        u.ui.show_message(phrases::kAllPersonsDoneMessage);
    u.ui.set_status(u.about_line);
    // Persons goes back to its stored order and both tables close in `to_rest`.
}
