/*
 * Keeps codes in an array indexed by rowid or in a hash; find and set apply the same range test,
 * so a rowid belongs to just one of them. At the end store merges both with the rows still holding
 * an older code and passes on one list sorted by rowid.
 */
#include "reports/registers/register_codes.h"

#include "store/register_queries.h"

#include <algorithm>
#include <vector>

RegisterCodes::RegisterCodes(qint64 rows, qint64 max_rowid) {
    // With 1000 rows the array is used for a max_rowid up to 3023; the default of -1 leaves it
    // empty and every code goes to the hash.
    if (max_rowid >= 0 && max_rowid < 2 * rows + 1024) dense_.resize(size_t(max_rowid) + 1);
}

const QString* RegisterCodes::find(qint64 rowid) const {
    if (rowid >= 0 && rowid < qint64(dense_.size()))
        return dense_[size_t(rowid)].isNull() ? nullptr : &dense_[size_t(rowid)];
    const auto it = codes_.find(rowid);
    return it == codes_.end() ? nullptr : &it->second;
}

void RegisterCodes::set(qint64 rowid, const QString& codes) {
    // An empty code is kept as an empty, not a null, string.
    const QString value = codes.isNull() ? QStringLiteral("") : codes;
    if (rowid >= 0 && rowid < qint64(dense_.size()))
        dense_[size_t(rowid)] = value;
    else
        codes_[rowid] = value;
}

void RegisterCodes::store(Database& db) const {
    // Rows to write: those given a code, and those holding an older one.
    std::vector<std::pair<qint64, const QString*>> writes;
    for (size_t rowid = 0; rowid < dense_.size(); ++rowid)
        if (!dense_[rowid].isNull()) writes.emplace_back(qint64(rowid), &dense_[rowid]);
    for (const auto& [rowid, codes] : codes_) writes.emplace_back(rowid, &codes);
    for (const qint64 rowid : register_queries::rowids_with_codes(db))
        if (!find(rowid)) writes.emplace_back(rowid, nullptr);
    std::sort(writes.begin(), writes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    register_queries::write_codes(db, writes);
}
