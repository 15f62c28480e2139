/*
 * Lists a family's children through one cached statement, dropping those with a NULL name while
 * stepping; an empty name still counts as a name.
 */
#include "store/index_queries.h"

#include "store/database.h"

namespace index_queries {

std::vector<qint64> named_children(Database& db, qint64 family) {
    Statement& q = db.cached(QStringLiteral(
        "SELECT N, FIO IS NULL FROM Persons WHERE FAMC = ?1 ORDER BY DR2, rowid"));
    ResetOnExit reset(q);
    q.bind_int64(1, family);
    std::vector<qint64> out;
    while (q.step())
        if (q.column_int64(1) == 0) out.push_back(q.column_int64(0));
    return out;
}

}  // namespace index_queries
