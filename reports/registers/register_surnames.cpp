#include "base/errors.h"
#include "reports/report_context.h"
#include "reports/phrases.h"
#include "reports/registers/register_rest.h"
#include "reports/registers/registers.h"
#include "reports/surname_lists.h"
#include "store/statements.h"


// The surnames of the current Persons row into Surnames, each value once
// (compared exactly, letter case included).
void Registers::print_fam() {
    collect_surname(QStringLiteral("F1"));
    if (u_.options.nado_dev) collect_surname(QStringLiteral("F2"));
}

void Registers::print_fam2() { print_fam(); }

void Registers::collect_surname(const QString& field) {
    const QString surname = u_.dm.tbl1.text_field(field);
    if (surname.isEmpty()) return;
    // Surnames was emptied at the start, so what this run added is all it
    // holds: a surname met again (most are) needs no lookup in the table.
    if (collected_.contains(surname)) return;
    TableDataset& list = u_.dm.tbl3;
    if (!list.locate_exact(QStringLiteral("F"), surname)) {
        list.append();
        list.set_field(QStringLiteral("F"), surname);
        list.post();
    }
    collected_.insert(surname);
}

// A surname list writes no entries, so its walk gives the user what the
// entries of a register give: the window's events, a running count and the
// chance to stop. Stopping between two persons leaves nothing half done; the
// collection's transaction then takes back what Surnames got.
void Registers::collection_step() {
    u_.ui.process_messages();
    if (u_.ui.cancel_requested()) throw Cancelled(phrases::kReportCancelled);
    u_.ui.show_progress(++persons_reached_, 0);
}

void Registers::list_collected_surnames() {
    QueryDataset& rows = u_.dm.qry2;
    rows.set_sql(QString::fromLatin1(sql::kSurnamesOrdered));
    rows.set_order(QueryDataset::RowOrder::russian);
    rows.open();
    list_surname_rows(u_, rows, QStringLiteral("F"));
    rows.close();
}

// Both register lists: the walk of the register collects instead of writing,
// then the collection is listed. Nothing is saved or announced.
static void open_surname_list(ReportContext& u, qint32 main_person) {
    u.ui.set_status(phrases::kWait);
    u.dm.tbl1.sort_by_fio(u.options.nado_sort);
    u.dm.tbl3.close();
    u.dm.qry1.set_sql(QString::fromLatin1(sql::kDeleteSurnames));
    u.dm.qry1.exec_sql();
    u.dm.tbl3.open();
    u.options.persona1 = main_person;
    u.dm.tbl1.locate_exact(QStringLiteral("N"), main_person);
    const QString& name = u.report_kind == ReportKind::AscendingSurnames ? phrases::kTitleSurnamesAscending : phrases::kTitleSurnamesDescending;
    u.document.set_title(phrases::document_title(name, u.dm.tbl1.field(QStringLiteral("FIO")).toString()));
}

static void close_surname_list(ReportContext& u) {
    u.dm.tbl1.close();
    u.dm.tbl2.close();
    u.dm.tbl3.close();
    u.ui.set_status(phrases::kListDoneStatus);
    u.ui.set_status(u.about_line);
}

void Registers::surnames(qint32 main_person) {
    u_.report_kind = ReportKind::AscendingSurnames;
    surname_list(main_person, &Registers::poisk_roditeley);
}

void Registers::surnames2(qint32 main_person) {
    u_.report_kind = ReportKind::DescendingSurnames;
    surname_list(main_person, &Registers::poisk_detey2);
}

// Collects the surnames of the main person and of everyone the walk reaches,
// then lists them; all of it in one transaction.
void Registers::surname_list(qint32 main_person, PerPerson per_person) {
    const CommandGuard rest = rest_on_failure(u_);
    check_main_person(main_person);
    // The collection writes Surnames only: Persons rows stay as they were.
    const qint64 changes_before = u_.dm.con1.stamp().changes;
    {
        Transaction collection(u_.dm.con1);
        open_surname_list(u_, main_person);
        // The walks read these fields of every person they reach; rows are
        // read without the rest (notes above all).
        u_.dm.tbl1.set_read_fields({QStringLiteral("N"), QStringLiteral("FIO"), QStringLiteral("F1"),
                                    QStringLiteral("F2"), QStringLiteral("SEX"), QStringLiteral("FAMC")});
        collected_.clear();
        persons_reached_ = 0;
        print_fam();
        start_walk();
        start_links();
        w_.generation_no = 2;
        walk(per_person, false);
        list_collected_surnames();
        collection.commit();
    }
    u_.dm.tbl1.note_changes_kept_rows(changes_before);
    close_surname_list(u_);
}
