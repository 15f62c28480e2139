#pragma once

#include "store/database.h"
#include "store/edit_buffer.h"
#include "store/row_cache.h"
#include "store/row_ref.h"
#include "store/table_snapshot.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// A table dataset (`tbl1` Persons, `tbl2` Familys, `tbl3` Surnames): a snapshot
// of the table's rows taken when it is first read after open(), walked in the
// stored order or sorted by FIO. Rows are read from the database on demand, so
// opening costs one pass over the row ids and no per-row text.
//
// Field names are matched without regard to case and must be fields of the
// table (an unknown name throws DatabaseError); values are never spliced into
// SQL text.
//
// The parts: TableSnapshot (the row ids in order), RowCache (the current row's
// values, read ahead on a walk) and EditBuffer (a new or changed row until
// post()); the dataset itself is the position among the rows.
class TableDataset {
public:
    TableDataset(Database& db, QString table);

    void open();                   // nothing happens when already open
    // Ends reading. The snapshot is kept aside: the next open takes it up
    // again while the database stands where it stood (sorting a million names
    // takes seconds, and the chooser and the report that follows it would
    // otherwise each pay for it), and takes a fresh one otherwise.
    void close();
    bool is_open() const { return open_; }
    const QString& table() const { return table_; }

    qint64 record_count();
    void first();
    void next();
    bool eof();                    // true past the last row and on an empty table

    // Persons only: ascending Russian alphabetical order of FIO (NULL first,
    // ties in stored order), or the stored order again.
    void sort_by_fio(bool on);
    bool sorted_by_fio() const { return snapshot_.sorted(); }
    // The rows in the current order (n and fio filled while sorted).
    const std::vector<RowRef>& rows();
    qint64 position() const { return pos_; }   // current row's index into rows()
    qint64 current_rowid();                     // 0 past the last row

    // Makes the first matching row current and returns true; false leaves the
    // current row where it was. Exact: the field equals `value` (ties in stored
    // order). Prefix: the text field begins with `text`, ignoring case, the
    // first in ascending Russian order of that field.
    bool locate_exact(const QString& field, const QVariant& value);
    bool locate_prefix_ci(const QString& field, const QString& text);
    // Makes the row with this rowid current (false, and no move, when the
    // snapshot has none).
    bool locate_rowid(qint64 rowid);

    // Rows are read with these fields only (a walk that needs a few fields of
    // many rows); asking for any other field reads the whole row then. An
    // empty list, and close(), go back to reading whole rows.
    void set_read_fields(const QStringList& fields);

    QVariant field(const QString& name);       // null QVariant for NULL
    // The field as a whole number (NULL, and anything not a number, give 0)
    // and as a text (NULL gives an empty text).
    qint32 int_field(const QString& name);
    QString text_field(const QString& name);
    bool is_null(const QString& name);

    void append();                              // starts a new row
    void edit();                                // starts changing the current row
    void set_field(const QString& name, const QVariant& value);
    void post();                                // stores the new or changed row

    // The caller's statements since `changes_before` (the connection's change
    // count, Database::stamp().changes, read just before them) changed no row's
    // N or FIO and added or removed no row: snapshots taken before them stay
    // in use.
    void note_changes_kept_rows(qint64 changes_before);

private:
    void ensure_snapshot();
    void load_current();
    void set_position(qint64 pos);
    QString checked_field(const QString& name) const;

    Database& db_;
    QString table_;
    bool open_ = false;
    qint64 pos_ = 0;
    mutable QHash<QString, QString> canonical_;   // name as asked -> field name
    TableSnapshot snapshot_;
    RowCache row_;
    EditBuffer edits_;
};
