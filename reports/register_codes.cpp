/*
 * Collects codes by rowid in a hash, then writes them to Persons.N2 in one pass ordered by rowid.
 * Setting a rowid again replaces its text, so a caller that wants to extend a code has to find the
 * earlier one first.
 */
#include "reports/register_codes.h"

#include "store/database.h"

#include <algorithm>
#include <vector>

const QString* RegisterCodes::find(qint64 rowid) const {
    const auto it = codes_.find(rowid);
    return it == codes_.end() ? nullptr : &it->second;
}

void RegisterCodes::set(qint64 rowid, const QString& codes) { codes_[rowid] = codes; }

void RegisterCodes::store(Database& db) const {
    // Rows to write: those given a code, and those holding an older one.
    std::vector<std::pair<qint64, const QString*>> writes;
    writes.reserve(codes_.size());
    for (const auto& [rowid, codes] : codes_) writes.emplace_back(rowid, &codes);
    {
        // The SELECT ends with this block, before the first UPDATE, so no read of Persons is open
        // while its rows change. A null pointer in the list becomes a NULL N2.
        auto old = db.prepare(QStringLiteral("SELECT rowid FROM Persons WHERE N2 IS NOT NULL"));
        while (old->step()) {
            const qint64 rowid = old->column_int64(0);
            if (!codes_.count(rowid)) writes.emplace_back(rowid, nullptr);
        }
    }
    std::sort(writes.begin(), writes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Statement& update = db.cached(QStringLiteral("UPDATE Persons SET N2 = ?2 WHERE rowid = ?1"));
    for (const auto& [rowid, codes] : writes) {
        update.bind_int64(1, rowid);
        if (codes)
            update.bind_text(2, *codes);
        else
            update.bind(2, QVariant());
        update.run();
        update.reset();
    }
}
