#pragma once

#include <QString>
#include <QtGlobal>
#include <unordered_map>
#include <vector>

class Database;

// The codes (N2) a register gives its persons, held in memory while the walk
// runs and stored in one pass at its end, inside the register's transaction.
// A register starts with every N2 empty; a person written again finds the
// codes of the earlier writings here. Storing leaves each Persons row with the
// codes this register gave it, or NULL: what clearing every N2 first and
// writing each code as it was given would leave, at a fraction of the writes
// (rows are written once each, in stored order).
class RegisterCodes {
public:
    // Row ids up to `max_rowid` among `rows` rows: dense ones (as an import
    // leaves them) are held in an array by rowid, others in a hash.
    RegisterCodes(qint64 rows = 0, qint64 max_rowid = -1);

    // The codes of the row so far; null when the register has not written it.
    const QString* find(qint64 rowid) const;
    void set(qint64 rowid, const QString& codes);

    // Writes the codes into Persons.N2 and empties every other N2.
    void store(Database& db) const;

private:
    // Null strings are rows without codes; a code itself may be empty.
    std::vector<QString> dense_;
    std::unordered_map<qint64, QString> codes_;
};
