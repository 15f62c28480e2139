/*
 * Reads the links between Persons and Familys, either for one number or by walking a whole table.
 * Lookups by number use cached statements with a reset guard, while the walks prepare a statement
 * of their own. Most results go to a callback row by row while the statement is still open, so
 * nothing is collected first; family_rows and spouse_fields return values instead.
 */
#include "store/family_queries.h"

#include "store/database.h"
#include "store/statements.h"

namespace family_queries {

// The callback runs while the cached statement is being stepped, so it must not ask for the same
// role again on this connection: that would rebind the statement under the loop. The guard resets
// it even when the callback throws.
void families_by_partner(Database& db, qint64 person, bool husband,
                         const std::function<void(qint64 family)>& each) {
    static const QString husb = QStringLiteral("SELECT N FROM Familys WHERE HUSB = ?1 ORDER BY rowid");
    static const QString wife = QStringLiteral("SELECT N FROM Familys WHERE WIFE = ?1 ORDER BY rowid");
    Statement& stmt = db.cached(husband ? husb : wife);
    ResetOnExit reset(stmt);
    stmt.bind_int64(1, person);
    while (stmt.step()) each(stmt.column_is_null(0) ? 0 : stmt.column_int64(0));
}

std::vector<FamilyRow> family_rows(Database& db) {
    std::vector<FamilyRow> families;
    // Sized up front, so the vector need not grow while rows are added.
    families.reserve(size_t(db.row_count(QStringLiteral("Familys"))));
    // Stored order: an index walk would seek every row at random.
    auto stmt = db.prepare(QStringLiteral(
        "SELECT N, HUSB, WIFE, typeof(HUSB) = 'integer', typeof(WIFE) = 'integer' FROM Familys ORDER BY rowid"));
    while (stmt->step()) {
        FamilyRow f;
        f.n = stmt->column_is_null(0) ? 0 : stmt->column_int64(0);
        f.husb_value = stmt->column(1);
        f.wife_value = stmt->column(2);
        // These numbers mean something only together with the flags below: a partner field that
        // isn't an integer is still read as a number here.
        f.husb = stmt->column_int64(1);
        f.wife = stmt->column_int64(2);
        f.husb_is_integer = stmt->column_int64(3) != 0;
        f.wife_is_integer = stmt->column_int64(4) != 0;
        families.push_back(std::move(f));
    }
    return families;
}

void children_in_order(Database& db, const std::function<void(qint64 family, qint64 rowid)>& each) {
    // The order comes from the index on (FAMC, DR2) alone.
    auto order = db.prepare(QStringLiteral(
        "SELECT FAMC, rowid FROM Persons WHERE typeof(FAMC) = 'integer' ORDER BY FAMC, DR2, rowid"));
    while (order->step()) each(order->column_int64(0), order->column_int64(1));
}

void names_by_rowid(Database& db,
                    const std::function<bool(qint64 rowid, bool is_null, QByteArrayView fio)>& each) {
    auto rows = db.prepare(QStringLiteral("SELECT rowid, FIO FROM Persons ORDER BY rowid"));
    while (rows->step()) {
        // The flag is passed separately because a NULL name and an empty one both arrive as empty
        // bytes.
        const bool is_null = rows->column_is_null(1);
        if (!each(rows->column_int64(0), is_null, is_null ? QByteArrayView() : rows->column_utf8(1))) return;
    }
}

void names_by_number(Database& db, const std::function<void(qint64 n, bool is_null, QByteArrayView fio)>& each) {
    auto rows = db.prepare(QStringLiteral("SELECT N, FIO FROM Persons WHERE typeof(N) = 'integer' ORDER BY rowid"));
    while (rows->step()) {
        const bool is_null = rows->column_is_null(1);
        each(rows->column_int64(0), is_null, is_null ? QByteArrayView() : rows->column_utf8(1));
    }
}

// As in families_by_partner, the callback must not start this same query again while it runs.
void children_names(Database& db, qint64 family, const std::function<void(qint64 n, const QVariant& fio)>& each) {
    // Prepared once for the whole report: a report runs it for every person.
    Statement& q = db.cached(QString::fromLatin1(sql::kChildrenNFio));
    ResetOnExit reset(q);
    q.bind(":param1", family);
    while (q.step()) each(q.column_int64(0), q.column(1));
}

SpouseFields spouse_fields(Database& db, qint64 person) {
    // Only the three fields: the rest of the row (notes above all) is not needed.
    Statement& spouse = db.cached(
        QStringLiteral("SELECT FIO, DR, DD FROM Persons WHERE N = ?1 ORDER BY rowid LIMIT 1"));
    ResetOnExit reset(spouse);
    spouse.bind_int64(1, person);
    SpouseFields out;
    // A NULL name counts like a missing row: the dates stay null too, even if the row has them.
    if (spouse.step() && !spouse.column_is_null(0)) {
        out.fio = spouse.column(0).toString();
        out.birth = spouse.column(1);
        out.death = spouse.column(2);
    }
    return out;
}

}  // namespace family_queries
