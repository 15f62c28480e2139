#pragma once

#include <QString>
#include <vector>

class Database;

// The indexes of Persons, Familys and the tables of facts are dropped for a bulk insert and built
// again from their own SQL by rebuild(): building an index over the finished
// table sorts its keys once, where keeping it current costs a b-tree descent
// per row, at random places for FAMC, HUSB and WIFE. Both belong inside the
// caller's transaction, so a failure brings the indexes back with the rows.
class IndexesSetAside {
public:
    explicit IndexesSetAside(Database& db);
    IndexesSetAside(const IndexesSetAside&) = delete;
    IndexesSetAside& operator=(const IndexesSetAside&) = delete;
    void rebuild();

private:
    Database& db_;
    std::vector<QString> create_;
};
