#include "session/form1_unit.h"
#include "reports/phrases.h"
#include "reports/surname_listing.h"
#include "store/statements.h"

void list_surname_rows(Form1Unit& u, QueryDataset& rows, const QString& field) {
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString surname = rows.field(field).toString();
        if (surname.isEmpty()) continue;
        ++u.person_count;
        u.document.add_paragraph(u.options.nado_skvoz
                                     ? QString::number(u.person_count) + QStringLiteral(". ") + surname
                                     : surname);
    }
}

// The all-persons lists ask the database directly; they leave the status line,
// the menus and out.rtf alone.
static void start_all_persons_list(Form1Unit& u) {
    u.ui.show_report_view(true);
    u.ui.show_chooser(false);
    u.person_count = 0;
    u.document.clear_document();
    u.document.set_title(phrases::kTitleSurnamesAll);
}

void Form1Unit::surnames_all_main() {
    start_all_persons_list(*this);
    dm.qry2.set_sql(QString::fromLatin1(sql::kDistinctF1));
    dm.qry2.open();
    list_surname_rows(*this, dm.qry2, QStringLiteral("F1"));
    dm.qry2.close();
}

// Main and maiden surnames together, each value once; the union's one column
// is read under the name of its first part.
void Form1Unit::surnames_all_with_maiden() {
    start_all_persons_list(*this);
    dm.tbl1.open();
    QueryDataset& q = dm.qry2;
    q.clear_sql();
    q.add_line(QString::fromLatin1(sql::kUnionLine1));
    q.add_line(QString::fromLatin1(sql::kUnionLine2));
    q.add_line(QString::fromLatin1(sql::kUnionLine3));
    q.open();
    list_surname_rows(*this, q, QStringLiteral("F1"));
    q.close();
}
