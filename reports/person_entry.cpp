#include "reports/person_entry.h"

#include "app/form1_unit.h"
#include "gedcom/dates.h"
#include "reports/code_points.h"
#include "reports/phrases.h"
#include "store/statements.h"

#include <QStringList>

namespace {

constexpr int kAllPersons = 1;
constexpr int kAscending = 2;
constexpr int kDescending = 5;

// Closes a query dataset however the entry leaves it, so no result set stays
// open on it across entries.
class QueryCloser {
public:
    explicit QueryCloser(QueryDataset& q) : q_(q) {}
    ~QueryCloser() { q_.close(); }
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    QueryDataset& q_;
};

QString text_or(TableDataset& t, const char* field, const QString& absent) {
    return t.is_null(field) ? absent : t.field(field).toString();
}

// The first family, in stored order, in which `person` is the partner named by
// `column`; 0 when there is none. An indexed lookup: the same row a scan of
// Familys would find first.
qint64 first_family_as(Database& db, const char* column, const QVariant& person) {
    Statement& stmt = db.cached(
        QStringLiteral("SELECT N FROM Familys WHERE %1 = ?1 ORDER BY rowid LIMIT 1")
            .arg(QLatin1String(column)));
    stmt.bind(1, person);
    const qint64 family = (stmt.step() && !stmt.column_is_null(0)) ? stmt.column_int64(0) : 0;
    stmt.reset();
    return family;
}

}  // namespace

void PersonEntry::print_one_1() { write_entry(false); }

void PersonEntry::print_one_2() { write_entry(true); }

QString PersonEntry::poisk_detey() {
    Tdm& dm = u_.dm;
    const QVariant person = dm.tbl1.field("N");
    qint64 family = 0;
    if (const qint64 f = first_family_as(dm.con1, "HUSB", person)) family = f;
    if (const qint64 f = first_family_as(dm.con1, "WIFE", person)) family = f;
    if (family <= 0) return {};

    QueryDataset& q = dm.qry3;
    q.set_sql(QString::fromLatin1(sql::kChildrenFio));
    q.set_param1(family);
    QueryCloser closer(q);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        if (!q.is_null("FIO")) names << q.field("FIO").toString();
    if (names.isEmpty()) return {};
    return phrases::kChildren + names.join(QStringLiteral(", ")) + u'.';
}

// The FIO of the person numbered `person_no` through qry1; empty when that
// person is none (0 or absent), missing, or has no name.
QString PersonEntry::parent_name(const QVariant& person_no) {
    if (person_no.isNull() || person_no.toLongLong() == 0) return {};
    QueryDataset& q = u_.dm.qry1;
    q.set_sql(QString::fromLatin1(sql::kPersonByN));
    q.set_param1(person_no.toLongLong());
    QueryCloser closer(q);
    q.open();
    if (q.eof() || q.is_null("FIO")) return {};
    return q.field("FIO").toString();
}

QString PersonEntry::parents_clause() {
    TableDataset& p = u_.dm.tbl1;
    if (p.is_null("FAMC")) return {};
    // A family number counts when its text sorts after "0": positive numbers.
    const QString famc = p.field("FAMC").toString();
    if (famc.compare(QStringLiteral("0")) <= 0) return {};

    QueryDataset& fam = u_.dm.qry3;
    fam.set_sql(QString::fromLatin1(sql::kFamilyByN));
    fam.set_param1(famc.toLongLong());
    QueryCloser closer(fam);
    fam.open();
    if (fam.eof()) return {};
    QString clause = parent_name(fam.field("HUSB"));
    const QString mother = parent_name(fam.field("WIFE"));
    if (!mother.isEmpty()) clause = clause.isEmpty() ? mother : clause + QStringLiteral(", ") + mother;
    return clause;
}

// Register code bookkeeping: N2 collects every code the person was written
// under in this register; a repeated person shows its earlier codes too.
void PersonEntry::record_code() {
    TableDataset& p = u_.dm.tbl1;
    const QString code = u_.cur_code.isNull() ? QStringLiteral("") : u_.cur_code;
    const bool first_time = p.is_null("N2");
    const QString old = p.field("N2").toString();
    p.edit();
    p.set_field("N2", first_time ? code : old + QStringLiteral(", ") + code);
    p.post();
    if (!first_time) u_.cur_code = code + QStringLiteral(" (") + old + u')';
}

QString PersonEntry::numbered_name(const QString& name, const QString& n) {
    const Options& o = u_.options;
    const int kind = u_.report_kind;
    QString out = name;
    if (o.nado_kod && (kind == kAscending || kind == kDescending)) {
        record_code();
        out = (kind == kDescending ? n : QString()) + u_.cur_code + QStringLiteral(". ") + out;
    }
    if (o.nado_skvoz) {
        if (kind == kAllPersons) out = n + QStringLiteral(". ") + out;
        if (kind == kAscending) out = n + QStringLiteral(") ") + out;
        if (kind == kDescending && !o.nado_kod) out = n + QStringLiteral(") ") + out;
    }
    if (o.nado_wiki) return phrases::kWikiBoldOpen + out + phrases::kWikiBoldClose;
    return o.fio_do + out + o.fio_posle;
}

QString PersonEntry::life_dates() {
    TableDataset& p = u_.dm.tbl1;
    const QString birth = dates(text_or(p, "DR", QStringLiteral("?")));
    const QString death = dates(text_or(p, "DD", QString()));
    if (!death.isEmpty()) return u'(' + birth + u'-' + death + QStringLiteral(").");
    return phrases::kBorn + birth + u'.';
}

QString PersonEntry::clauses() {
    TableDataset& p = u_.dm.tbl1;
    const Options& o = u_.options;
    QString text;
    if (!p.is_null("PLACE_R")) text += phrases::kBirthPlace + p.field("PLACE_R").toString() + u'.';
    if (o.nado_m_zh && !p.is_null("PLACE")) text += phrases::kResidence + p.field("PLACE").toString() + u'.';
    if (o.nado_occu && !p.is_null("OCCU")) text += phrases::kOccupation + p.field("OCCU").toString() + u'.';
    if (o.nado_deti) text += poisk_detey();
    if (o.nado_prim && !p.is_null("NOTES")) text += u' ' + p.field("NOTES").toString() + u'.';
    return text;
}

void PersonEntry::write_entry(bool with_parents) {
    Form1Unit& u = u_;
    TableDataset& p = u.dm.tbl1;
    u.ui.process_messages();

    const QString fio = text_or(p, "FIO", QString());
    const QString name = fio.isEmpty() ? QString() : fio + u'.';
    if (u.report_kind == kAllPersons && u.options.nado_pust && name.isEmpty()) return;
    const QString parents = with_parents ? parents_clause() : QString();

    ++u.person_count;
    const QString n = QString::number(u.person_count);
    const QString head = numbered_name(name, n);
    // The bold prefix is measured before the clean-up below, which may shorten it.
    const int name_len = code_points::count(head);

    QString entry = head + u' ' + life_dates() + clauses();
    entry.replace(QStringLiteral(".."), QStringLiteral("."));
    if (!parents.isEmpty()) entry += phrases::kParents + parents + u'.';

    if (u.options.nado_wiki) u.document.add_paragraph(phrases::kWikiRow);
    u.document.add_bold_paragraph(entry, name_len);
    if (!with_parents) u.ui.set_status(phrases::progress(u.person_count));
}
