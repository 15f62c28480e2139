#include "store/table_dataset.h"

#include "app/errors.h"
#include "app/russian_order.h"
#include "store/database.h"
#include "store/schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

TableDataset::TableDataset(Database& db, QString table) : db_(db), table_(std::move(table)) {}

void TableDataset::open() { open_ = true; }

void TableDataset::close() {
    park_snapshot();
    read_ahead_.clear();
    last_loaded_ = -2;
    walk_run_ = 0;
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

QString TableDataset::checked_field(const QString& name) const {
    QString field = schema::canonical_field(table_, name);
    if (field.isEmpty())
        throw DatabaseError(QStringLiteral("В таблице %1 нет поля %2.").arg(table_, name));
    return field;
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
    read_ahead_.clear();
    last_loaded_ = -2;
    walk_run_ = 0;
    position_of_.clear();
    stamp_ = db_.stamp();
    Snapshot& kept = kept_[sorted_ ? 1 : 0];
    if (kept.valid && kept.stamp == stamp_) {
        rows_ = std::move(kept.rows);
        position_of_ = std::move(kept.position_of);
    } else if (!sorted_) {
        auto stmt = db_.prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table_));
        while (stmt->step()) rows_.push_back(RowRef{stmt->column_int64(0), 0, {}, true});
    } else {
        auto stmt = db_.prepare(
            QStringLiteral("SELECT rowid, N, FIO FROM %1 ORDER BY rowid").arg(table_));
        while (stmt->step()) {
            RowRef r{stmt->column_int64(0), qint32(stmt->column_int64(1)), {}, stmt->column_is_null(2)};
            if (!r.fio_null) r.fio = stmt->column(2).toString();
            rows_.push_back(std::move(r));
        }
        std::vector<std::string> keys;
        keys.reserve(rows_.size());
        for (const RowRef& r : rows_) keys.push_back(russian_sort_key(r.fio));
        // Sort entries carry the first bytes of their key, so most comparisons
        // settle on a number held in the entry instead of following two
        // pointers into a million scattered keys. The row's index breaks ties,
        // which keeps equal names in stored order.
        struct SortEntry {
            bool not_null;
            quint64 prefix;   // the key's first eight bytes, big-endian, zero-padded
            quint32 index;
        };
        std::vector<SortEntry> order(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) {
            quint64 prefix = 0;
            const std::string& k = keys[i];
            for (size_t b = 0; b < 8; ++b)
                prefix = (prefix << 8) | (b < k.size() ? static_cast<unsigned char>(k[b]) : 0u);
            order[i] = SortEntry{!rows_[i].fio_null, prefix, static_cast<quint32>(i)};
        }
        std::sort(order.begin(), order.end(), [&](const SortEntry& a, const SortEntry& b) {
            if (a.not_null != b.not_null) return b.not_null;
            if (a.prefix != b.prefix) return a.prefix < b.prefix;
            if (const int c = keys[a.index].compare(keys[b.index]); c != 0) return c < 0;
            return a.index < b.index;
        });
        keys.clear();
        keys.shrink_to_fit();
        std::vector<RowRef> sorted;
        sorted.reserve(rows_.size());
        for (const SortEntry& e : order) sorted.push_back(std::move(rows_[e.index]));
        rows_ = std::move(sorted);
    }
    kept = Snapshot();
    loaded_ = true;
    pos_ = 0;
    row_loaded_ = false;
}

qint64 TableDataset::record_count() {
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
    struct ResetOnExit {
        Statement& s;
        ~ResetOnExit() { s.reset(); }
    } reset_on_exit{stmt};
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
    if (position_of_.empty())
        for (qint64 i = 0; i < qint64(rows_.size()); ++i) position_of_[rows_[i].rowid] = i;
    auto it = position_of_.find(rowid);
    if (it == position_of_.end()) return false;
    set_position(it->second);
    return true;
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

namespace {
constexpr qint64 kReadAhead = 256;
}  // namespace

bool TableDataset::read_ahead_fits() {
    const qint64 slot = pos_ - read_ahead_first_;
    return read_ahead_changes_ == sqlite3_total_changes64(db_.handle()) && slot >= 0 &&
           slot < qint64(read_ahead_.size());
}

// Reads the next rows of the stored order in one statement, so that a walk
// over the whole table costs one step per row instead of one lookup.
void TableDataset::read_ahead() {
    // The batch grows with the run of rows read one after another: a long walk
    // soon reads kReadAhead rows per step, while a few neighbouring rows (the
    // siblings a register visits, rereading after each change it writes) cost
    // no more than a few extra rows.
    const qint64 batch = std::min(kReadAhead, 2 * walk_run_);
    read_ahead_.assign(size_t(std::min<qint64>(batch, qint64(rows_.size()) - pos_)), {});
    read_ahead_first_ = pos_;
    read_ahead_changes_ = sqlite3_total_changes64(db_.handle());
    Statement& stmt = db_.cached(
        QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT ?2").arg(table_));
    stmt.bind(1, rows_[pos_].rowid);
    stmt.bind(2, qint64(read_ahead_.size()));
    qint64 slot = 0;
    while (slot < qint64(read_ahead_.size()) && stmt.step()) {
        const qint64 rowid = stmt.column_int64(0);
        // The snapshot is in rowid order; rows it holds but the table lost stay empty.
        while (slot < qint64(read_ahead_.size()) && rows_[read_ahead_first_ + slot].rowid < rowid) ++slot;
        if (slot >= qint64(read_ahead_.size()) || rows_[read_ahead_first_ + slot].rowid != rowid) continue;
        if (columns_.isEmpty())
            for (int i = 1; i < stmt.column_count(); ++i) columns_ << stmt.column_name(i).toUpper();
        auto& values = read_ahead_[size_t(slot++)];
        for (int i = 1; i < stmt.column_count(); ++i) values.push_back(stmt.column(i));
    }
    stmt.reset();
}

void TableDataset::load_current() {
    ensure_snapshot();
    if (row_loaded_) return;
    values_.clear();
    if (pos_ >= qint64(rows_.size())) return;
    // Rows read ahead serve any later read while the table is unchanged;
    // a walk in stored order reads the next batch when it leaves one.
    const bool walking = !sorted_ && pos_ == last_loaded_ + 1;
    walk_run_ = walking ? walk_run_ + 1 : 0;
    last_loaded_ = pos_;
    if (walking && !read_ahead_fits()) read_ahead();
    if (read_ahead_fits()) {
        values_ = read_ahead_[size_t(pos_ - read_ahead_first_)];
        row_loaded_ = true;
        return;
    }
    Statement& stmt = db_.cached(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(table_));
    stmt.bind(1, rows_[pos_].rowid);
    if (stmt.step()) {
        if (columns_.isEmpty())
            for (int i = 0; i < stmt.column_count(); ++i) columns_ << stmt.column_name(i).toUpper();
        for (int i = 0; i < stmt.column_count(); ++i) values_.push_back(stmt.column(i));
    }
    stmt.reset();
    row_loaded_ = true;
}

QVariant TableDataset::field(const QString& name) {
    QString field = checked_field(name);
    if (mode_ != Mode::Browse)
        for (const auto& [f, v] : pending_)
            if (f == field) return v;
    if (mode_ == Mode::Insert) return {};
    load_current();
    int i = columns_.indexOf(field);
    return (i >= 0 && i < int(values_.size())) ? values_[i] : QVariant();
}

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
        QString sql = names.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table_, names.join(','), marks.join(','));
        Statement& stmt = db_.cached(sql);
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
