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

// The rowids of the Persons rows whose N2 is not NULL, in no particular order.
std::vector<qint64> rowids_with_codes(Database& db);

// Sets N2 of each row by rowid: the text, or NULL for a null pointer. The
// writes run in the order given (by rowid, the cheapest) inside the caller's
// transaction.
void write_codes(Database& db, const std::vector<std::pair<qint64, const QString*>>& codes);

}  // namespace register_queries

// A register rewrites N2 all over Persons inside one transaction. With the
// connection's usual cache the changed pages soon outgrow it, and SQLite then
// writes them out and syncs its journal again and again, each page many times
// over. While a WideCache lives the cache may grow to hold the whole file (up
// to a bound, so a huge file cannot take all memory); pages are only taken as
// they are needed, and the usual size comes back at the end.
class WideCache {
public:
    static constexpr qint64 kUsualKib = 65536;
    static constexpr qint64 kMaxKib = 524288;

    explicit WideCache(Database& db);
    ~WideCache();
    WideCache(const WideCache&) = delete;
    WideCache& operator=(const WideCache&) = delete;

private:
    qint64 pragma_value(const char* name);
    void set_kib(qint64 kib);

    Database& db_;
};
