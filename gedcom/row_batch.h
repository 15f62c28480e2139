#pragma once

#include "gedcom/write_behind.h"
#include "store/database.h"

#include <QString>
#include <memory>
#include <vector>

// The INSERT of `rows` rows made from the INSERT of one row: its "(?, …)"
// after VALUES repeated.
QString insert_of_rows(const QString& one_row, size_t rows);

// Rows of one table held back and written several to one INSERT: SQLite's
// cost of running a statement (opening the table, finding its end, closing)
// is then paid once for many rows instead of once for each. Given a
// WriteBehind, each batch is handed over to it instead of written at once;
// the WriteBehind must be stopped before the batch is destroyed.
template <class Row>
class RowBatch {
public:
    static constexpr size_t kRows = 32;
    // `bind` binds one row's values from parameter `first` on.
    using Binder = void (*)(Statement& stmt, int first, const Row& row);

    RowBatch(Database& db, const char* insert_one_row, Binder bind)
        : db_(db), sql_(QString::fromUtf8(insert_one_row)), bind_(bind), columns_(int(sql_.count(u'?'))) {
        rows_.reserve(kRows);
    }
    void hand_over_to(WriteBehind* behind) { behind_ = behind; }

    void add(Row row) {
        rows_.push_back(std::move(row));
        if (rows_.size() == kRows) flush();
    }
    // Writes (or hands over) the rows held back.
    void flush() {
        if (rows_.empty()) return;
        if (behind_) {
            behind_->post([this, rows = std::move(rows_)] { write(rows); });
            rows_ = {};
            rows_.reserve(kRows);
        } else {
            write(rows_);
            rows_.clear();
        }
    }

private:
    void write(const std::vector<Row>& rows) {
        std::unique_ptr<Statement> last;
        if (rows.size() == kRows && !full_) full_ = db_.prepare(insert_of_rows(sql_, kRows));
        // Only the last batch of an import is short: its statement is used once.
        if (rows.size() != kRows) last = db_.prepare(insert_of_rows(sql_, rows.size()));
        Statement& stmt = last ? *last : *full_;
        int first = 1;
        for (const Row& row : rows) {
            bind_(stmt, first, row);
            first += columns_;
        }
        stmt.run();
        stmt.rewind();
    }

    Database& db_;
    WriteBehind* behind_ = nullptr;
    QString sql_;  // the single-row INSERT
    Binder bind_;
    int columns_;
    std::unique_ptr<Statement> full_;  // for a whole batch
    std::vector<Row> rows_;
};
