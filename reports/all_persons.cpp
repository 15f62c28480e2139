#include "reports/all_persons.h"

#include "base/command_guard.h"
#include "reports/report_context.h"

#include "reports/entry_details.h"
#include "reports/person_entry.h"
#include "reports/phrases.h"
#include "reports/registers/register_rest.h"
#include "reports/report_frame.h"
#include "reports/report_index.h"
#include "store/database.h"

#include <optional>

void write_all_persons(ReportContext& u) {
    u.report_kind = ReportKind::AllPersons;
    // Persons goes back to its stored order and both tables close when the
    // report ends, normally or by a failure; after a failure of the report
    // itself the window goes back at rest too.
    bool started = false;
    const CommandGuard to_rest(CommandGuard::Always, [&u, &started](bool failed) {
        // Closing first spares rebuilding the unsorted snapshot just to drop it.
        u.dm.tbl1.close();
        u.dm.tbl1.sort_by_fio(false);
        u.dm.tbl2.close();
        if (started && failed) back_to_rest(u);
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

    started = true;
    u.ui.set_status(phrases::kWait);
    u.dm.tbl1.sort_by_fio(u.options.nado_sort);
    u.person_count = 0;
    u.document.clear_document();
    u.document.set_title(phrases::kTitleAllPersons);
    u.ui.process_messages();
    report_frame::write_book_title(u, phrases::kBookTitleAllPersons);
    if (u.options.nado_wiki) report_frame::write_wiki_opening(u, phrases::kTitleAllPersons);
    std::optional<ReportIndex> index;
    if (u.options.nado_ukaz || u.options.nado_mesta) index.emplace(u.dm.con1);
    const IndexScope indexing(u, index ? &*index : nullptr);

    EntryDetails details(u);
    if (index && details.hides_living()) index->set_living_rule([&details](qint64 n) { return details.hidden(n); });
    {
        // One read transaction for the whole walk: SQLite then takes its file
        // lock once instead of once per statement, several per person.
        ReadTransaction reading(u.dm.con1);
        PersonEntry entry(u, nullptr, nullptr, nullptr, &details);
        const qint64 total = u.dm.tbl1.record_count();
        qint64 done = 0;
        for (u.dm.tbl1.first(); !u.dm.tbl1.eof(); u.dm.tbl1.next()) {
            u.ui.show_progress(done++, total);
            entry.print_one_1();
        }
    }

    report_frame::write_closing(u);
    details.write_notes(u.document);
    if (index) report_index::write_indexes(u, *index);
    // Every person left out for want of a name saves the file all the same,
    // but announces nothing.
    report_frame::deliver_report(u, phrases::kAllPersonsDoneStatus, phrases::kAllPersonsDoneMessage, {},
                                 details.notice());
}
