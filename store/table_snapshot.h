#pragma once

#include "store/database.h"
#include "store/number_index.h"
#include "store/row_ref.h"

#include <QString>
#include <vector>

// The row ids of one table in one order (stored, or Russian order of FIO),
// taken when first asked for and kept while the database stands where it
// stood. Put aside (park) and taken up again, a snapshot spares a second sort
// of a million names when the chooser and the report that follows it read
// the same table.
class TableSnapshot {
public:
    TableSnapshot(Database& db, QString table);

    bool sorted() const { return sorted_; }
    // Puts the rows aside and switches the order; take() reads them again.
    void set_sorted(bool on);
    bool taken() const { return taken_; }
    // Takes the rows when they are not taken yet: a kept snapshot that is up
    // to date, or a fresh read. True when the rows are new (positions reset).
    bool take();
    // Puts the taken rows aside for the next take() (close()).
    void park();

    // True when take() would take up rows put aside, not read them again.
    bool kept_fits();

    const std::vector<RowRef>& rows() const { return rows_; }
    qint64 size() const { return qint64(rows_.size()); }
    // Index into rows() of the row with this rowid; -1 when it has none.
    qint64 position_of(qint64 rowid);

    // A row inserted by the caller ends the rows; `changes_before` is the
    // connection's change count read just before the insert.
    void add_row(qint64 rowid, qint64 changes_before);
    // Snapshots that were up to date before changes that keep their rows are
    // up to date after them.
    void carry_stamps(qint64 changes_before, qint64 changes_after);

private:
    // rowid -> index into the rows, for lookups while sorted.
    using PositionIndex = NumberIndex<qint64>;
    // Rows put aside by park(), and where the database stood when they were read.
    struct Kept {
        std::vector<RowRef> rows;
        PositionIndex position_of;
        Database::Stamp stamp;
        bool valid = false;
        bool fits(const Database::Stamp& now) const { return valid && stamp == now; }
    };
    void read_rows();

    Database& db_;
    QString table_;
    bool sorted_ = false;
    bool taken_ = false;
    std::vector<RowRef> rows_;
    PositionIndex position_of_;   // built on demand while sorted
    Database::Stamp stamp_;       // of rows_
    Kept kept_[2];                // [0] stored order, [1] by FIO
};
