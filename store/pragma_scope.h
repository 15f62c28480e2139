#pragma once

#include <QtGlobal>

#include <memory>

class Database;

// Sets an integer PRAGMA of the connection for the length of a scope and puts
// the usual value back however the scope ends. The restore never throws and
// is skipped when the connection was closed meanwhile.
class PragmaScope {
public:
    PragmaScope(Database& db, const char* name, qint64 during, qint64 after);
    ~PragmaScope();
    PragmaScope(const PragmaScope&) = delete;
    PragmaScope& operator=(const PragmaScope&) = delete;

private:
    Database& db_;
    const char* name_;
    qint64 after_;
};

// The file grows page by page during an import, which is faster without the
// memory map; it is back on when the scope ends.
PragmaScope memory_map_off(Database& db);

// The same, held on the heap so that it can be handed on: for a long stretch
// that reads nothing of the database (saving a large report), during which
// the mapped pages need not count as the program's memory.
std::unique_ptr<PragmaScope> memory_map_released(Database& db);

// A register rewrites N2 all over Persons inside one transaction. With the
// connection's usual cache the changed pages soon outgrow it, and SQLite then
// writes them out and syncs its journal again and again, each page many times
// over. For the scope the cache may grow to hold the whole file (up to a bound,
// so a huge file cannot take all memory); pages are only taken as they are
// needed, and the usual size comes back at the end.
PragmaScope wide_cache(Database& db);
