#pragma once

#include "store/read_ahead.h"
#include "store/row_ref.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class Database;
class Statement;

// The values of a table dataset's current row, read on demand: whole rows, or
// only the read fields a walk asked for; while the stored order is walked row
// by row, the next rows are read ahead in one statement. Text stays as its
// UTF-8 bytes until a field is first asked for.
class RowCache {
public:
    RowCache(Database& db, QString table);

    bool row_loaded() const { return row_loaded_; }
    // The next read loads the current row again.
    void forget_row() { row_loaded_ = false; }
    // A new snapshot: the positions held ahead belong to the old one.
    void forget_read_ahead() { read_ahead_.clear(true); }
    // The dataset was closed: whole rows again, nothing held.
    void reset();

    // Rows are read with these fields only (canonical names); empty: whole rows.
    void set_read_fields(const QStringList& fields);

    // Loads the row at `pos` of `rows` unless it is loaded; `in_stored_order`
    // while the rows are in rowid order (read-ahead serves those only).
    void load(const std::vector<RowRef>& rows, qint64 pos, bool in_stored_order);
    // A field of the loaded row (null for NULL and for a field the table
    // lacks); a field the partial read left out reads the row again, whole.
    QVariant value(const QString& field, const std::vector<RowRef>& rows, qint64 pos);
    // Brings the loaded row up to date with values just written to it when
    // they read back as written (text or NULL into a text field); false,
    // and nothing changed, otherwise.
    bool patch(const std::vector<std::pair<QString, QVariant>>& written);

private:
    void ensure_columns();
    int column_index(const QString& field);   // in columns_, -1 when absent
    QString select_list() const;              // "*" or the fields to read
    void read_ahead(const std::vector<RowRef>& rows, qint64 pos);
    void read_values(const Statement& stmt, int first, std::vector<QVariant>& values) const;
    void load_whole_row(qint64 rowid);

    Database& db_;
    QString table_;
    bool row_loaded_ = false;
    std::vector<QVariant> values_;
    QStringList columns_;
    QHash<QString, int> column_index_;
    QStringList read_fields_;           // empty: whole rows
    std::vector<bool> read_mask_;       // by column: read by a partial read
    bool row_partial_ = false;          // values_ holds only the read fields
    ReadAhead read_ahead_;
};
