#include "reports/surname_lists.h"

#include "reports/phrases.h"
#include "reports/report_context.h"
#include "store/statements.h"

void list_surname_rows(ReportContext& u, QueryDataset& rows, const QString& field) {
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
static void start_all_persons_list(ReportContext& u) {
    u.person_count = 0;
    u.document.clear_document();
    u.document.set_title(phrases::kTitleSurnamesAll);
}

void list_surnames_main(ReportContext& u) {
    start_all_persons_list(u);
    QueryDataset& q = u.dm.qry2;
    q.set_sql(QString::fromLatin1(sql::kDistinctF1));
    q.set_order(QueryDataset::RowOrder::russian);
    q.open();
    list_surname_rows(u, q, QStringLiteral("F1"));
    q.close();
}

// Main and maiden surnames together, each value once; the union's one column
// is read under the name of its first part.
void list_surnames_with_maiden(ReportContext& u) {
    start_all_persons_list(u);
    u.dm.tbl1.open();
    QueryDataset& q = u.dm.qry2;
    q.clear_sql();
    q.add_line(QString::fromLatin1(sql::kUnionLine1));
    q.add_line(QString::fromLatin1(sql::kUnionLine2));
    q.add_line(QString::fromLatin1(sql::kUnionLine3));
    q.set_order(QueryDataset::RowOrder::russian);
    q.open();
    list_surname_rows(u, q, QStringLiteral("F1"));
    q.close();
}
