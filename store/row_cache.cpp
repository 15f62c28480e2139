/*
 * Holds one row's values by column position, filled from a read-ahead batch or by a lookup on
 * rowid. load() has to run before value() or patch(), and does nothing until forget_row(), reset()
 * or a change of read fields marks the row as not loaded. The connection's change count decides
 * whether a batch may still be used. Column names are fetched from the table when first needed and
 * kept even through reset().
 */
#include "store/row_cache.h"

#include "store/database.h"
#include "store/schema.h"

RowCache::RowCache(Database& db, QString table) : db_(db), table_(std::move(table)) {}

void RowCache::reset() {
    read_fields_.clear();
    read_mask_.clear();
    read_ahead_.clear(true);
    row_loaded_ = false;
}

int RowCache::column_index(const QString& field) {
    // Nothing is remembered before the columns are known: a -1 stored now would stay in the hash
    // for good.
    if (columns_.isEmpty()) return -1;
    auto it = column_index_.constFind(field);
    if (it == column_index_.constEnd()) it = column_index_.insert(field, int(columns_.indexOf(field)));
    return *it;
}

void RowCache::ensure_columns() {
    if (!columns_.isEmpty()) return;
    // LIMIT 0 gives the column names without reading a row.
    auto stmt = db_.prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table_));
    for (int i = 0; i < stmt->column_count(); ++i) columns_ << stmt->column_name(i).toUpper();
}

void RowCache::set_read_fields(const QStringList& fields) {
    if (fields == read_fields_) return;
    read_fields_ = fields;
    read_mask_.clear();
    if (!read_fields_.isEmpty()) {
        ensure_columns();
        read_mask_.assign(size_t(columns_.size()), false);
        for (const QString& f : read_fields_) {
            const int i = column_index(f);
            if (i >= 0) read_mask_[size_t(i)] = true;
        }
    }
    // The rows held carry the old set of fields, so they go. The run count stays, and a walk in
    // progress keeps its batch size.
    read_ahead_.clear(false);
    row_loaded_ = false;
}

QString RowCache::select_list() const {
    return read_fields_.isEmpty() ? QStringLiteral("*") : read_fields_.join(QStringLiteral(", "));
}

// Reads the next rows of the stored order in one statement.
void RowCache::read_ahead(const std::vector<RowRef>& rows, qint64 pos) {
    auto& batch = read_ahead_.start(pos, qint64(rows.size()), db_.total_changes());
    Statement& stmt = db_.cached(QStringLiteral("SELECT rowid, %2 FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT ?2")
                                     .arg(table_, select_list()));
    // Reading whole rows works without the names, but value() finds its fields through them.
    ensure_columns();
    stmt.bind(1, rows[size_t(pos)].rowid);
    stmt.bind(2, qint64(batch.size()));
    qint64 slot = 0;
    while (slot < qint64(batch.size()) && stmt.step()) {
        const qint64 rowid = stmt.column_int64(0);
        // The snapshot is in rowid order; rows it holds but the table lost stay empty.
        while (slot < qint64(batch.size()) && rows[size_t(pos + slot)].rowid < rowid) ++slot;
        // A rowid the snapshot lacks takes no slot. With snapshot rowids 4, 7, 9 and table rows 4,
        // 5, 9, row 5 is passed over, then 9 skips slot 1 and fills slot 2.
        if (slot >= qint64(batch.size()) || rows[size_t(pos + slot)].rowid != rowid) continue;
        read_values(stmt, 1, batch[size_t(slot++)]);
    }
    stmt.reset();
}

// The values of one row from `first` on, in column order: every column, or
// the read fields in their places and nulls between.
void RowCache::read_values(const Statement& stmt, int first, std::vector<QVariant>& values) const {
    if (read_fields_.isEmpty()) {
        for (int i = first; i < stmt.column_count(); ++i) values.push_back(stmt.column_undecoded(i));
        return;
    }
    // Partial rows keep the positions of whole ones: reading only WIFE of Familys gives null,
    // null, WIFE.
    values.assign(size_t(columns_.size()), QVariant());
    for (int k = 0; k < read_fields_.size(); ++k) {
        const int i = int(columns_.indexOf(read_fields_[k]));
        if (i >= 0) values[size_t(i)] = stmt.column_undecoded(first + k);
    }
}

void RowCache::load(const std::vector<RowRef>& rows, qint64 pos, bool in_stored_order) {
    if (row_loaded_) return;
    values_.clear();
    if (pos >= qint64(rows.size())) return;
    // Rows read ahead serve any later read while the table is unchanged;
    // a walk in stored order reads the next batch when it leaves one.
    const bool walking = read_ahead_.note_load(pos, in_stored_order);
    // In a walk from position 0, which is looked up alone, position 1 starts a batch of 2 rows,
    // position 3 one of 6 and position 9 one of 18, up to kMaxBatch.
    if (walking && !read_ahead_.holds(pos, db_.total_changes())) read_ahead(rows, pos);
    row_partial_ = !read_fields_.isEmpty();
    // Asked again because read_ahead() may just have filled the batch. The slot of a lost row is
    // copied as no values, which value() returns as nulls.
    if (read_ahead_.holds(pos, db_.total_changes())) {
        values_ = read_ahead_.row(pos);
        row_loaded_ = true;
        return;
    }
    ensure_columns();
    Statement& stmt = db_.cached(QStringLiteral("SELECT %2 FROM %1 WHERE rowid = ?1").arg(table_, select_list()));
    stmt.bind(1, rows[size_t(pos)].rowid);
    if (stmt.step()) read_values(stmt, 0, values_);
    stmt.reset();
    // A row that was not found counts as loaded too, so its fields read as null without another
    // lookup.
    row_loaded_ = true;
}

void RowCache::load_whole_row(qint64 rowid) {
    values_.clear();
    // From here the read mask no longer applies, so further fields of this row cost no more
    // statements.
    row_partial_ = false;
    Statement& stmt = db_.cached(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(table_));
    stmt.bind(1, rowid);
    if (stmt.step())
        for (int i = 0; i < stmt.column_count(); ++i) values_.push_back(stmt.column_undecoded(i));
    stmt.reset();
}

QVariant RowCache::value(const QString& field, const std::vector<RowRef>& rows, qint64 pos) {
    const int i = column_index(field);
    if (row_partial_ && i >= 0 && i < int(read_mask_.size()) && !read_mask_[size_t(i)] && pos < qint64(rows.size()))
        load_whole_row(rows[size_t(pos)].rowid);
    if (i < 0 || i >= int(values_.size())) return QVariant();
    // Text is decoded when first asked for: a row is read whole, but a report
    // uses only some of its fields.
    QVariant& value = values_[size_t(i)];
    // The decoded text replaces the bytes in values_, so each field is converted once per load;
    // the batch keeps its own undecoded copy.
    if (value.typeId() == QMetaType::QByteArray) value = QString::fromUtf8(value.toByteArray());
    return value;
}

bool RowCache::patch(const std::vector<std::pair<QString, QVariant>>& written) {
    // Changes are gathered before any is applied, so a refusal at the third field leaves the first
    // two untouched.
    std::vector<std::pair<int, QVariant>> changes;
    for (const auto& [name, value] : written) {
        const bool text = value.typeId() == QMetaType::QString || !value.isValid() || value.isNull();
        const int i = int(columns_.indexOf(name));
        // An INTEGER column turns text such as "7" into a number, so the written value would
        // differ from the one read back.
        if (!text || schema::is_integer_field(table_, name) || i < 0 || i >= int(values_.size())) return false;
        changes.emplace_back(i, value.isNull() ? QVariant() : value);
    }
    for (auto& [i, value] : changes) values_[size_t(i)] = value;
    return true;
}
