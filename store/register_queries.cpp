/*
 * Short statements on Persons that find people by N and write codes by rowid; the writer reuses
 * one cached statement for the whole list.
 */
#include "store/register_queries.h"

#include "store/database.h"

#include <algorithm>

namespace register_queries {

qint64 max_person_rowid(Database& db) {
    auto stmt = db.prepare(QStringLiteral("SELECT max(rowid) FROM Persons"));
    // max() over an empty table still returns one row, holding NULL, so the null test is what
    // detects it.
    return stmt->step() && !stmt->column_is_null(0) ? stmt->column_int64(0) : -1;
}

bool person_exists(Database& db, qint64 person) {
    auto stmt = db.prepare(QStringLiteral("SELECT 1 FROM Persons WHERE N = ?1 LIMIT 1"));
    stmt->bind_int64(1, person);
    return stmt->step();
}

std::vector<qint64> rowids_with_codes(Database& db) {
    return db.int64_column(QStringLiteral("SELECT rowid FROM Persons WHERE N2 IS NOT NULL"));
}

void write_codes(Database& db, const std::vector<std::pair<qint64, const QString*>>& codes) {
    Statement& update = db.cached(QStringLiteral("UPDATE Persons SET N2 = ?2 WHERE rowid = ?1"));
    for (const auto& [rowid, text] : codes) {
        update.bind_int64(1, rowid);
        if (text)
            update.bind_text(2, *text);
        else
            update.bind(2, QVariant());
        update.run();
        // SQLite refuses new bindings on a stepped statement until it is reset.
        update.reset();
    }
}

}  // namespace register_queries
