/*
 * Reads two columns of one row by rowid; a rowid without a row skips the assignments, leaving both
 * values null.
 */
#include "store/life_dates.h"

#include "store/database.h"

LifeDates life_dates_of_row(Database& db, qint64 rowid) {
    LifeDates dates;
    Statement& stmt = db.cached(QStringLiteral("SELECT DR, DD FROM Persons WHERE rowid = ?1"));
    ResetOnExit done(stmt);
    stmt.bind_int64(1, rowid);
    if (stmt.step()) {
        dates.birth = stmt.column(0);
        dates.death = stmt.column(1);
    }
    return dates;
}
