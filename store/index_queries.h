#pragma once

#include <QtGlobal>
#include <vector>

class Database;

// What the indexes of a report read of the database besides the rows the
// report walks. Failures throw DatabaseError.
namespace index_queries {

// The numbers (N) of the children of `family` who have a name, in the order
// the children clause names them (DR2 with NULL first, then stored order).
std::vector<qint64> named_children(Database& db, qint64 family);

}  // namespace index_queries
