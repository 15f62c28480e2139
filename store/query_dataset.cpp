/*
 * Runs a statement text through the connection's statement cache and copies the whole result into
 * memory, so walking the rows afterwards only moves an index. Changing the text closes the result,
 * while a new parameter leaves rows already read as they are until close() and open() run again.
 * Column names are held in upper case, which makes lookups by name ignore case.
 */
#include "store/query_dataset.h"

#include "base/errors.h"
#include "base/russian_order.h"
#include "store/database.h"

#include <algorithm>
#include <numeric>

QueryDataset::QueryDataset(Database& db) : db_(db) {}

void QueryDataset::set_sql(const QString& text) {
    close();
    sql_ = text;
    has_param1_ = false;
    param1_ = QVariant();
    order_ = RowOrder::as_read;
}

void QueryDataset::clear_sql() { set_sql(QString()); }

void QueryDataset::add_line(const QString& line) {
    close();
    sql_ = sql_.isEmpty() ? line : sql_ + QLatin1Char('\n') + line;
}

void QueryDataset::set_param1(const QVariant& value) {
    param1_ = value;
    has_param1_ = true;
}

void QueryDataset::open() {
    // A second open() keeps the rows already read; fresh data needs close() first.
    if (open_) return;
    // Prepared once per statement text and reset after reading, so the
    // statement is never active between uses.
    Statement& stmt = db_.cached(sql_.trimmed());
    const ResetOnExit reset_on_exit(stmt);
    if (has_param1_) stmt.bind(":param1", param1_);
    columns_.clear();
    rows_.clear();
    for (int i = 0; i < stmt.column_count(); ++i) columns_ << stmt.column_name(i).toUpper();
    while (stmt.step()) {
        std::vector<QVariant> row;
        row.reserve(columns_.size());
        for (int i = 0; i < columns_.size(); ++i) row.push_back(stmt.column(i));
        rows_.push_back(std::move(row));
    }
    if (order_ == RowOrder::russian && !columns_.isEmpty()) {
        std::vector<std::string> keys;
        keys.reserve(rows_.size());
        for (const auto& r : rows_) keys.push_back(russian_sort_key(r[0].toString()));
        // Row numbers are sorted instead of rows, so each key stays matched to its row: keys C, A,
        // B give the order 1, 2, 0.
        std::vector<size_t> order(rows_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            bool na = rows_[a][0].isNull(), nb = rows_[b][0].isNull();
            // Nulls come before text, and equal keys keep the order the statement gave.
            if (na != nb) return na;
            return keys[a] < keys[b];
        });
        std::vector<std::vector<QVariant>> sorted;
        sorted.reserve(rows_.size());
        for (size_t i : order) sorted.push_back(std::move(rows_[i]));
        rows_ = std::move(sorted);
    }
    pos_ = 0;
    open_ = true;
}

void QueryDataset::exec_sql() {
    close();
    Statement& stmt = db_.cached(sql_.trimmed());
    const ResetOnExit reset_on_exit(stmt);
    if (has_param1_) stmt.bind(":param1", param1_);
    stmt.run();
}

void QueryDataset::close() {
    open_ = false;
    rows_.clear();
    columns_.clear();
    pos_ = 0;
}

int QueryDataset::column_index(const QString& name) const {
    int i = columns_.indexOf(name.toUpper());
    if (i < 0) throw DatabaseError(QStringLiteral("В результате запроса нет поля %1.").arg(name));
    return i;
}

QVariant QueryDataset::field(const QString& name) const {
    int i = column_index(name);
    // Past the last row a known column reads as null. An unknown name has already thrown, as does
    // any name while the dataset is closed and has no columns.
    if (pos_ >= rows_.size()) return {};
    return rows_[pos_][i];
}

bool QueryDataset::is_null(const QString& name) const {
    QVariant v = field(name);
    return !v.isValid() || v.isNull();
}
