#pragma once

#include <QString>
#include <QtGlobal>
#include <utility>
#include <vector>

class Database;

// What a register reads and writes of Persons besides the walk: the size of
// its rowids and its codes (N2). Failures throw DatabaseError.
namespace register_queries {

// The highest rowid of Persons; -1 when the table is empty.
qint64 max_person_rowid(Database& db);

// Whether a row of Persons has the number `person` (a register's main person).
bool person_exists(Database& db, qint64 person);

// The rowids of the Persons rows whose N2 is not NULL, in no particular order.
std::vector<qint64> rowids_with_codes(Database& db);

// Sets N2 of each row by rowid: the text, or NULL for a null pointer. The
// writes run in the order given (by rowid, the cheapest) inside the caller's
// transaction.
void write_codes(Database& db, const std::vector<std::pair<qint64, const QString*>>& codes);

}  // namespace register_queries
