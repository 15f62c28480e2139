#include "store/table_dataset.h"

#include "base/errors.h"
#include "base/russian_order.h"
#include "store/database.h"
#include "store/fio_order.h"
#include "store/insert_sql.h"
#include "store/schema.h"

#include <QHash>
#include <sqlite3.h>

#include <algorithm>

TableDataset::TableDataset(Database& db, QString table) : db_(db), table_(std::move(table)) {}

void TableDataset::open() { open_ = true; }

void TableDataset::close() {
    park_snapshot();
    read_fields_.clear();
    read_mask_.clear();
    read_ahead_.clear(true);
    open_ = false;
    loaded_ = false;
    rows_.clear();
    rows_.shrink_to_fit();
    position_of_.clear();
    pos_ = 0;
    row_loaded_ = false;
    mode_ = Mode::Browse;
    pending_.clear();
}

// Names are looked up once each: a report reads a dozen fields of a million rows.
QString TableDataset::checked_field(const QString& name) const {
    auto it = canonical_.constFind(name);
    if (it != canonical_.constEnd()) return *it;
    QString field = schema::canonical_field(table_, name);
    if (field.isEmpty())
        throw DatabaseError(QStringLiteral("В таблице %1 нет поля %2.").arg(table_, name));
    return *canonical_.insert(name, field);
}

int TableDataset::column_index(const QString& field) {
    if (columns_.isEmpty()) return -1;
    auto it = column_index_.constFind(field);
    if (it == column_index_.constEnd()) it = column_index_.insert(field, int(columns_.indexOf(field)));
    return *it;
}

void TableDataset::park_snapshot() {
    if (!loaded_) return;
    Snapshot& kept = kept_[sorted_ ? 1 : 0];
    kept.rows = std::move(rows_);
    kept.position_of = std::move(position_of_);
    kept.stamp = stamp_;
    kept.valid = true;
    rows_.clear();
    position_of_.clear();
    loaded_ = false;
}

void TableDataset::note_changes_kept_rows(qint64 changes_before) {
    carry_stamps(changes_before, db_.stamp().changes);
}

// Snapshots that were up to date before changes that keep their rows are up
// to date after them.
void TableDataset::carry_stamps(qint64 changes_before, qint64 changes_after) {
    if (loaded_ && stamp_.changes == changes_before) stamp_.changes = changes_after;
    for (Snapshot& kept : kept_)
        if (kept.valid && kept.stamp.changes == changes_before) kept.stamp.changes = changes_after;
}

// The snapshot: the row ids in the current order. While sorted by FIO the
// number and the name travel along, for the chooser's list and the prefix search.
void TableDataset::ensure_snapshot() {
    if (!open_) throw DatabaseError(QStringLiteral("Таблица %1 не открыта.").arg(table_));
    if (loaded_) return;
    rows_.clear();
    read_ahead_.clear(true);
    position_of_.clear();
    stamp_ = db_.stamp();
    Snapshot& kept = kept_[sorted_ ? 1 : 0];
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
        auto stmt = db_.prepare(
            QStringLiteral("SELECT rowid, N, FIO FROM %1 ORDER BY rowid").arg(table_));
        while (stmt->step()) {
            RowRef r{stmt->column_int64(0), qint32(stmt->column_int64(1)), {}, stmt->column_is_null(2)};
            if (!r.fio_null) r.fio = QString::fromUtf8(stmt->column_utf8(2));
            rows_.push_back(std::move(r));
        }
        order_by_fio(rows_);
    }
    kept = Snapshot();
    loaded_ = true;
    pos_ = 0;
    row_loaded_ = false;
}

qint64 TableDataset::current_rowid() {
    ensure_snapshot();
    return pos_ < qint64(rows_.size()) ? rows_[size_t(pos_)].rowid : 0;
}

// Before the snapshot is taken the table is counted instead: the chooser asks
// for the count first and then sorts, and a snapshot in stored order taken
// just for the count would read the whole table for nothing.
qint64 TableDataset::record_count() {
    if (open_ && !loaded_) {
        if (!kept_[sorted_ ? 1 : 0].fits(db_.stamp())) return db_.row_count(table_);
    }
    ensure_snapshot();
    return static_cast<qint64>(rows_.size());
}

const std::vector<RowRef>& TableDataset::rows() {
    ensure_snapshot();
    return rows_;
}

void TableDataset::set_position(qint64 pos) {
    pos_ = pos;
    row_loaded_ = false;
    mode_ = Mode::Browse;
    pending_.clear();
}

void TableDataset::first() {
    ensure_snapshot();
    set_position(0);
}

void TableDataset::next() {
    ensure_snapshot();
    if (pos_ < qint64(rows_.size())) set_position(pos_ + 1);
}

bool TableDataset::eof() {
    ensure_snapshot();
    return pos_ >= qint64(rows_.size());
}

void TableDataset::sort_by_fio(bool on) {
    if (on == sorted_) return;
    qint64 current = (loaded_ && pos_ < qint64(rows_.size())) ? rows_[pos_].rowid : -1;
    park_snapshot();
    sorted_ = on;
    if (!open_) return;
    ensure_snapshot();
    if (current < 0) return;
    for (qint64 i = 0; i < qint64(rows_.size()); ++i)
        if (rows_[i].rowid == current) {
            set_position(i);
            break;
        }
}

bool TableDataset::locate_exact(const QString& name, const QVariant& value) {
    ensure_snapshot();
    QString field = checked_field(name);
    // Prepared once per field; reset on every way out so that no statement
    // stays active between lookups.
    Statement& stmt =
        db_.cached(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?1 ORDER BY rowid").arg(table_, field));
    const ResetOnExit reset_on_exit(stmt);
    stmt.bind(1, value);
    while (stmt.step())
        if (locate_rowid(stmt.column_int64(0))) return true;
    return false;
}

bool TableDataset::locate_rowid(qint64 rowid) {
    ensure_snapshot();
    if (!sorted_) {
        auto it = std::lower_bound(rows_.begin(), rows_.end(), rowid,
                                   [](const RowRef& r, qint64 id) { return r.rowid < id; });
        if (it == rows_.end() || it->rowid != rowid) return false;
        set_position(it - rows_.begin());
        return true;
    }
    if (!position_of_.built()) build_position_index();
    const qint64* at = position_of_.find(rowid);
    if (!at) return false;
    set_position(*at);
    return true;
}

void TableDataset::build_position_index() {
    std::vector<std::pair<qint64, qint64>> entries;
    entries.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) entries.emplace_back(rows_[i].rowid, qint64(i));
    position_of_.build(entries);
}

bool TableDataset::locate_prefix_ci(const QString& name, const QString& text) {
    ensure_snapshot();
    QString field = checked_field(name);
    if (sorted_ && field == QLatin1String("FIO")) {
        for (qint64 i = 0; i < qint64(rows_.size()); ++i)
            if (!rows_[i].fio_null && rows_[i].fio.startsWith(text, Qt::CaseInsensitive)) {
                set_position(i);
                return true;
            }
        return false;
    }
    // Unsorted: the first match in Russian order of the field, ties in stored order.
    std::unordered_map<qint64, qint64> index;
    for (qint64 i = 0; i < qint64(rows_.size()); ++i) index[rows_[i].rowid] = i;
    auto stmt = db_.prepare(QStringLiteral("SELECT rowid, %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY rowid")
                                .arg(table_, field));
    qint64 best = -1;
    QString best_value;
    while (stmt->step()) {
        QString value = stmt->column(1).toString();
        if (!value.startsWith(text, Qt::CaseInsensitive)) continue;
        auto it = index.find(stmt->column_int64(0));
        if (it == index.end()) continue;
        if (best < 0 || russian_compare(value, best_value) < 0) {
            best = it->second;
            best_value = value;
        }
    }
    if (best < 0) return false;
    set_position(best);
    return true;
}

bool TableDataset::read_ahead_fits() const {
    return read_ahead_.holds(pos_, sqlite3_total_changes64(db_.handle()));
}

void TableDataset::ensure_columns() {
    if (!columns_.isEmpty()) return;
    auto stmt = db_.prepare(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table_));
    for (int i = 0; i < stmt->column_count(); ++i) columns_ << stmt->column_name(i).toUpper();
}

void TableDataset::set_read_fields(const QStringList& fields) {
    QStringList canonical;
    for (const QString& f : fields) canonical << checked_field(f);
    if (canonical == read_fields_) return;
    read_fields_ = canonical;
    read_mask_.clear();
    if (!read_fields_.isEmpty()) {
        ensure_columns();
        read_mask_.assign(size_t(columns_.size()), false);
        for (const QString& f : read_fields_) {
            const int i = column_index(f);
            if (i >= 0) read_mask_[size_t(i)] = true;
        }
    }
    read_ahead_.clear(false);
    row_loaded_ = false;
}

QString TableDataset::select_list() const {
    return read_fields_.isEmpty() ? QStringLiteral("*") : read_fields_.join(QStringLiteral(", "));
}

// Reads the next rows of the stored order in one statement.
void TableDataset::read_ahead() {
    auto& batch = read_ahead_.start(pos_, qint64(rows_.size()), sqlite3_total_changes64(db_.handle()));
    const qint64 first = pos_;
    Statement& stmt = db_.cached(QStringLiteral("SELECT rowid, %2 FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT ?2")
                                     .arg(table_, select_list()));
    ensure_columns();
    stmt.bind(1, rows_[pos_].rowid);
    stmt.bind(2, qint64(batch.size()));
    qint64 slot = 0;
    while (slot < qint64(batch.size()) && stmt.step()) {
        const qint64 rowid = stmt.column_int64(0);
        // The snapshot is in rowid order; rows it holds but the table lost stay empty.
        while (slot < qint64(batch.size()) && rows_[first + slot].rowid < rowid) ++slot;
        if (slot >= qint64(batch.size()) || rows_[first + slot].rowid != rowid) continue;
        read_values(stmt, 1, batch[size_t(slot++)]);
    }
    stmt.reset();
}

// The values of one row from `first` on, in column order: every column, or
// the read fields in their places and nulls between.
void TableDataset::read_values(const Statement& stmt, int first, std::vector<QVariant>& values) const {
    if (read_fields_.isEmpty()) {
        for (int i = first; i < stmt.column_count(); ++i) values.push_back(stmt.column_undecoded(i));
        return;
    }
    values.assign(size_t(columns_.size()), QVariant());
    for (int k = 0; k < read_fields_.size(); ++k) {
        const int i = int(columns_.indexOf(read_fields_[k]));
        if (i >= 0) values[size_t(i)] = stmt.column_undecoded(first + k);
    }
}

void TableDataset::load_current() {
    ensure_snapshot();
    if (row_loaded_) return;
    values_.clear();
    if (pos_ >= qint64(rows_.size())) return;
    // Rows read ahead serve any later read while the table is unchanged;
    // a walk in stored order reads the next batch when it leaves one.
    const bool walking = read_ahead_.note_load(pos_, !sorted_);
    if (walking && !read_ahead_fits()) read_ahead();
    row_partial_ = !read_fields_.isEmpty();
    if (read_ahead_fits()) {
        values_ = read_ahead_.row(pos_);
        row_loaded_ = true;
        return;
    }
    ensure_columns();
    Statement& stmt =
        db_.cached(QStringLiteral("SELECT %2 FROM %1 WHERE rowid = ?1").arg(table_, select_list()));
    stmt.bind(1, rows_[pos_].rowid);
    if (stmt.step()) read_values(stmt, 0, values_);
    stmt.reset();
    row_loaded_ = true;
}

// A field the partial read left out: the current row is read again, whole.
void TableDataset::load_whole_row() {
    values_.clear();
    row_partial_ = false;
    Statement& stmt = db_.cached(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(table_));
    stmt.bind(1, rows_[pos_].rowid);
    if (stmt.step())
        for (int i = 0; i < stmt.column_count(); ++i) values_.push_back(stmt.column_undecoded(i));
    stmt.reset();
}

QVariant TableDataset::field(const QString& name) {
    const QString field = checked_field(name);
    if (mode_ != Mode::Browse)
        for (const auto& [f, v] : pending_)
            if (f == field) return v;
    if (mode_ == Mode::Insert) return {};
    load_current();
    const int i = column_index(field);
    if (row_partial_ && i >= 0 && i < int(read_mask_.size()) && !read_mask_[size_t(i)] &&
        pos_ < qint64(rows_.size()))
        load_whole_row();
    if (i < 0 || i >= int(values_.size())) return QVariant();
    // Text is decoded when first asked for: a row is read whole, but a report
    // uses only some of its fields.
    QVariant& value = values_[size_t(i)];
    if (value.typeId() == QMetaType::QByteArray) value = QString::fromUtf8(value.toByteArray());
    return value;
}

qint32 TableDataset::int_field(const QString& name) {
    const QVariant v = field(name);
    return v.isNull() ? 0 : v.toInt();
}

QString TableDataset::text_field(const QString& name) { return field(name).toString(); }

bool TableDataset::is_null(const QString& name) {
    QVariant v = field(name);
    return !v.isValid() || v.isNull();
}

void TableDataset::append() {
    ensure_snapshot();
    mode_ = Mode::Insert;
    pending_.clear();
}

void TableDataset::edit() {
    if (eof()) throw DatabaseError(QStringLiteral("В таблице %1 нет текущей записи.").arg(table_));
    mode_ = Mode::Edit;
    pending_.clear();
}

void TableDataset::set_field(const QString& name, const QVariant& value) {
    if (mode_ == Mode::Browse) edit();
    QString field = checked_field(name);
    for (auto& [f, v] : pending_)
        if (f == field) {
            v = value;
            return;
        }
    pending_.emplace_back(field, value);
}

void TableDataset::post() {
    if (mode_ == Mode::Browse) return;
    QStringList names;
    for (const auto& p : pending_) names << p.first;
    if (mode_ == Mode::Insert) {
        QStringList marks;
        for (int i = 1; i <= names.size(); ++i) marks << QStringLiteral("?%1").arg(i);
        Statement& stmt = db_.cached(insert_sql(table_, names, marks));
        for (int i = 0; i < names.size(); ++i) stmt.bind(i + 1, pending_[i].second);
        const qint64 changes_before = sqlite3_total_changes64(db_.handle());
        stmt.run();
        stmt.reset();
        qint64 rowid = db_.last_insert_rowid();
        rows_.push_back(RowRef{rowid, 0, {}, true});
        // The new row ends the stored order as it ends the snapshot; a sorted
        // snapshot has it out of place and is not taken up again.
        if (!sorted_ && loaded_ && stamp_.changes == changes_before)
            stamp_.changes = sqlite3_total_changes64(db_.handle());
        kept_[0] = Snapshot();
        kept_[1] = Snapshot();
        if (sorted_) position_of_.clear();
        set_position(qint64(rows_.size()) - 1);
        return;
    }
    QStringList sets;
    for (int i = 0; i < names.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
    Statement& stmt = db_.cached(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                     .arg(table_, sets.join(','))
                                     .arg(names.size() + 1));
    for (int i = 0; i < names.size(); ++i) stmt.bind(i + 1, pending_[i].second);
    stmt.bind(names.size() + 1, rows_[pos_].rowid);
    const qint64 changes_before = sqlite3_total_changes64(db_.handle());
    stmt.run();
    stmt.reset();
    // A change of other fields leaves the snapshot's rows and order as they were.
    if (!names.contains(QStringLiteral("N")) && !names.contains(QStringLiteral("FIO")))
        carry_stamps(changes_before, sqlite3_total_changes64(db_.handle()));
    // Text stored into a text field reads back as it was written, so the
    // loaded row is brought up to date instead of being read again (the
    // registers write a code into every entry's row).
    if (row_loaded_ && patch_loaded_row()) {
        mode_ = Mode::Browse;
        pending_.clear();
        return;
    }
    set_position(pos_);
}

bool TableDataset::patch_loaded_row() {
    static const QStringList kIntegerFields = {"N", "SEX", "FAMC", "HUSB", "WIFE"};
    std::vector<std::pair<int, QVariant>> changes;
    for (const auto& [name, value] : pending_) {
        const bool text = value.typeId() == QMetaType::QString || !value.isValid() || value.isNull();
        const int i = int(columns_.indexOf(name));
        if (!text || kIntegerFields.contains(name) || i < 0 || i >= int(values_.size())) return false;
        changes.emplace_back(i, value.isNull() ? QVariant() : value);
    }
    for (auto& [i, value] : changes) values_[size_t(i)] = value;
    return true;
}
