#include "store/table_snapshot.h"

#include "store/fio_order.h"

#include <algorithm>

TableSnapshot::TableSnapshot(Database& db, QString table) : db_(db), table_(std::move(table)) {}

void TableSnapshot::set_sorted(bool on) {
    park();
    sorted_ = on;
}

void TableSnapshot::park() {
    if (!taken_) return;
    Kept& kept = kept_[sorted_ ? 1 : 0];
    kept.rows = std::move(rows_);
    kept.position_of = std::move(position_of_);
    kept.stamp = stamp_;
    kept.valid = true;
    rows_.clear();
    rows_.shrink_to_fit();
    position_of_.clear();
    taken_ = false;
}

bool TableSnapshot::kept_fits() { return kept_[sorted_ ? 1 : 0].fits(db_.stamp()); }

bool TableSnapshot::take() {
    if (taken_) return false;
    read_rows();
    taken_ = true;
    return true;
}

// While sorted by FIO the number and the name travel along, for the chooser's
// list and the prefix search.
void TableSnapshot::read_rows() {
    rows_.clear();
    position_of_.clear();
    stamp_ = db_.stamp();
    Kept& kept = kept_[sorted_ ? 1 : 0];
    const bool take_kept = kept.fits(stamp_);
    const bool from_sorted = !sorted_ && !take_kept && kept_[1].fits(stamp_);
    // Growing a million-row vector step by step copies it over and over.
    if (!take_kept && !from_sorted) rows_.reserve(size_t(db_.row_count(table_)));
    if (take_kept) {
        rows_ = std::move(kept.rows);
        position_of_ = std::move(kept.position_of);
    } else if (from_sorted) {
        // The stored order of an up-to-date sorted snapshot: its row ids in order.
        std::vector<qint64> ids;
        ids.reserve(kept_[1].rows.size());
        for (const RowRef& r : kept_[1].rows) ids.push_back(r.rowid);
        std::sort(ids.begin(), ids.end());
        rows_.reserve(ids.size());
        for (const qint64 id : ids) rows_.push_back(RowRef{id, 0, {}, true});
    } else if (!sorted_) {
        auto stmt = db_.prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table_));
        while (stmt->step()) rows_.push_back(RowRef{stmt->column_int64(0), 0, {}, true});
    } else {
        auto stmt = db_.prepare(QStringLiteral("SELECT rowid, N, FIO FROM %1 ORDER BY rowid").arg(table_));
        while (stmt->step()) {
            RowRef r{stmt->column_int64(0), qint32(stmt->column_int64(1)), {}, stmt->column_is_null(2)};
            if (!r.fio_null) r.fio = QString::fromUtf8(stmt->column_utf8(2));
            rows_.push_back(std::move(r));
        }
        order_by_fio(rows_);
    }
    kept = Kept();
}

qint64 TableSnapshot::position_of(qint64 rowid) {
    if (!sorted_) {
        auto it = std::lower_bound(rows_.begin(), rows_.end(), rowid,
                                   [](const RowRef& r, qint64 id) { return r.rowid < id; });
        return it == rows_.end() || it->rowid != rowid ? -1 : qint64(it - rows_.begin());
    }
    if (!position_of_.built()) {
        std::vector<std::pair<qint64, qint64>> entries;
        entries.reserve(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) entries.emplace_back(rows_[i].rowid, qint64(i));
        position_of_.build(entries);
    }
    const qint64* at = position_of_.find(rowid);
    return at ? *at : -1;
}

// The new row ends the stored order as it ends the rows; a sorted snapshot
// has it out of place and is not taken up again.
void TableSnapshot::add_row(qint64 rowid, qint64 changes_before) {
    rows_.push_back(RowRef{rowid, 0, {}, true});
    if (!sorted_ && taken_ && stamp_.changes == changes_before) stamp_.changes = db_.total_changes();
    kept_[0] = Kept();
    kept_[1] = Kept();
    if (sorted_) position_of_.clear();
}

void TableSnapshot::carry_stamps(qint64 changes_before, qint64 changes_after) {
    if (taken_ && stamp_.changes == changes_before) stamp_.changes = changes_after;
    for (Kept& kept : kept_)
        if (kept.valid && kept.stamp.changes == changes_before) kept.stamp.changes = changes_after;
}
