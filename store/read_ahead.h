#pragma once

#include <QVariant>
#include <QtGlobal>
#include <algorithm>
#include <vector>

// Rows of a table read ahead while a dataset walks its stored order row by
// row, so that a walk over the whole table costs one statement step per row
// instead of one lookup. The rows held serve any later read of their
// positions while no statement of the connection has changed the database.
//
// The batch grows with the run of rows loaded one after another: a long walk
// soon reads kMaxBatch rows per step, while a few neighbouring rows (the
// siblings a register visits, rereading after each change it writes) cost no
// more than a few extra rows.
class ReadAhead {
public:
    static constexpr qint64 kMaxBatch = 256;

    // Forgets the rows held; with `run` also the run of rows loaded in order.
    void clear(bool run) {
        rows_.clear();
        if (!run) return;
        last_loaded_ = -2;
        run_ = 0;
    }

    // The row at `pos` is about to be loaded: true when it continues a run in
    // stored order (never while the dataset is sorted).
    bool note_load(qint64 pos, bool in_stored_order) {
        const bool walking = in_stored_order && pos == last_loaded_ + 1;
        run_ = walking ? run_ + 1 : 0;
        last_loaded_ = pos;
        return walking;
    }

    // True when the row at `pos` is held and the database is unchanged since
    // it was read (`changes`: the connection's change count now).
    bool holds(qint64 pos, qint64 changes) const {
        const qint64 slot = pos - first_;
        return changes_ == changes && slot >= 0 && slot < qint64(rows_.size());
    }
    const std::vector<QVariant>& row(qint64 pos) const { return rows_[size_t(pos - first_)]; }

    // Starts a new batch at `pos` of as many empty slots as the run asks for
    // and `row_count` allows, read while the change count is `changes`; the
    // caller fills the slots of the rows it finds (an empty slot: row gone).
    std::vector<std::vector<QVariant>>& start(qint64 pos, qint64 row_count, qint64 changes) {
        const qint64 batch = std::min(kMaxBatch, 2 * run_);
        rows_.assign(size_t(std::min<qint64>(batch, row_count - pos)), {});
        first_ = pos;
        changes_ = changes;
        return rows_;
    }

private:
    std::vector<std::vector<QVariant>> rows_;
    qint64 first_ = 0;
    qint64 changes_ = -1;
    qint64 last_loaded_ = -2;
    qint64 run_ = 0;   // rows loaded in stored order one after another, up to now
};
