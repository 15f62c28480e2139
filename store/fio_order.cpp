#include "store/fio_order.h"

#include "base/russian_order.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <string>

void order_by_fio(std::vector<RowRef>& rows) {
    // Each distinct name once, with the rows pointing at it; repeated names
    // take the first one's string.
    std::vector<quint32> key_of(rows.size());
    std::vector<QString> distinct;
    {
        QHash<QString, quint32> seen;
        seen.reserve(qsizetype(rows.size() / 2));
        for (size_t i = 0; i < rows.size(); ++i) {
            QString& fio = rows[i].fio;
            auto it = seen.constFind(fio);
            if (it == seen.constEnd()) {
                it = seen.insert(fio, quint32(distinct.size()));
                distinct.push_back(fio);
            } else {
                fio = it.key();
            }
            key_of[i] = *it;
        }
    }
    std::vector<std::string> keys = russian_sort_keys(distinct);
    distinct = {};
    // The distinct keys are sorted once; names with equal keys share a rank.
    std::vector<quint32> by_key(keys.size());
    std::iota(by_key.begin(), by_key.end(), 0u);
    std::sort(by_key.begin(), by_key.end(), [&](quint32 a, quint32 b) { return keys[a] < keys[b]; });
    std::vector<quint32> rank(keys.size());
    for (size_t i = 0; i < by_key.size(); ++i)
        rank[by_key[i]] = (i > 0 && keys[by_key[i]] == keys[by_key[i - 1]]) ? rank[by_key[i - 1]]
                                                                           : quint32(i);
    // Rows then sort on one number each: NULL names first, then by rank,
    // and the row's index breaks ties, which keeps equal names in stored order.
    std::vector<quint64> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        order[i] = (quint64(rows[i].fio_null ? 0 : 1) << 63) | (quint64(rank[key_of[i]]) << 32) | i;
    std::sort(order.begin(), order.end());
    keys = {};
    key_of = {};
    std::vector<RowRef> sorted;
    sorted.reserve(rows.size());
    for (const quint64 e : order) sorted.push_back(std::move(rows[e & 0xffffffffu]));
    rows = std::move(sorted);
}
