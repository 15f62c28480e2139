#include "store/table_dataset.h"

#include "base/errors.h"
#include "base/russian_order.h"
#include "store/database.h"
#include "store/schema.h"

#include <unordered_map>

TableDataset::TableDataset(Database& db, QString table)
    : db_(db), table_(std::move(table)), snapshot_(db, table_), row_(db, table_) {}

void TableDataset::open() { open_ = true; }

void TableDataset::close() {
    snapshot_.park();
    row_.reset();
    open_ = false;
    pos_ = 0;
    edits_.start(EditBuffer::Mode::Browse);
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

void TableDataset::note_changes_kept_rows(qint64 changes_before) {
    snapshot_.carry_stamps(changes_before, db_.stamp().changes);
}

void TableDataset::ensure_snapshot() {
    if (!open_) throw DatabaseError(QStringLiteral("Таблица %1 не открыта.").arg(table_));
    if (snapshot_.taken()) return;
    row_.forget_read_ahead();
    snapshot_.take();
    pos_ = 0;
    row_.forget_row();
}

qint64 TableDataset::current_rowid() {
    ensure_snapshot();
    return pos_ < snapshot_.size() ? snapshot_.rows()[size_t(pos_)].rowid : 0;
}

// Before the snapshot is taken the table is counted instead: the chooser asks
// for the count first and then sorts, and a snapshot in stored order taken
// just for the count would read the whole table for nothing.
qint64 TableDataset::record_count() {
    if (open_ && !snapshot_.taken() && !snapshot_.kept_fits()) return db_.row_count(table_);
    ensure_snapshot();
    return snapshot_.size();
}

const std::vector<RowRef>& TableDataset::rows() {
    ensure_snapshot();
    return snapshot_.rows();
}

void TableDataset::set_position(qint64 pos) {
    pos_ = pos;
    row_.forget_row();
    edits_.start(EditBuffer::Mode::Browse);
}

void TableDataset::first() {
    ensure_snapshot();
    set_position(0);
}

void TableDataset::next() {
    ensure_snapshot();
    if (pos_ < snapshot_.size()) set_position(pos_ + 1);
}

bool TableDataset::eof() {
    ensure_snapshot();
    return pos_ >= snapshot_.size();
}

void TableDataset::sort_by_fio(bool on) {
    if (on == snapshot_.sorted()) return;
    const qint64 current =
        (snapshot_.taken() && pos_ < snapshot_.size()) ? snapshot_.rows()[size_t(pos_)].rowid : -1;
    snapshot_.set_sorted(on);
    if (!open_) return;
    ensure_snapshot();
    if (current < 0) return;
    const std::vector<RowRef>& rows = snapshot_.rows();
    for (qint64 i = 0; i < qint64(rows.size()); ++i)
        if (rows[size_t(i)].rowid == current) {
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
    const qint64 at = snapshot_.position_of(rowid);
    if (at < 0) return false;
    set_position(at);
    return true;
}

bool TableDataset::locate_prefix_ci(const QString& name, const QString& text) {
    ensure_snapshot();
    QString field = checked_field(name);
    const std::vector<RowRef>& rows = snapshot_.rows();
    if (snapshot_.sorted() && field == QLatin1String("FIO")) {
        for (qint64 i = 0; i < qint64(rows.size()); ++i)
            if (!rows[size_t(i)].fio_null && rows[size_t(i)].fio.startsWith(text, Qt::CaseInsensitive)) {
                set_position(i);
                return true;
            }
        return false;
    }
    // Unsorted: the first match in Russian order of the field, ties in stored order.
    std::unordered_map<qint64, qint64> index;
    for (qint64 i = 0; i < qint64(rows.size()); ++i) index[rows[size_t(i)].rowid] = i;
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

void TableDataset::set_read_fields(const QStringList& fields) {
    QStringList canonical;
    for (const QString& f : fields) canonical << checked_field(f);
    row_.set_read_fields(canonical);
}

void TableDataset::load_current() {
    ensure_snapshot();
    row_.load(snapshot_.rows(), pos_, !snapshot_.sorted());
}

QVariant TableDataset::field(const QString& name) {
    const QString field = checked_field(name);
    if (const QVariant* set = edits_.find(field)) return *set;
    if (edits_.mode() == EditBuffer::Mode::Insert) return {};
    load_current();
    return row_.value(field, snapshot_.rows(), pos_);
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
    edits_.start(EditBuffer::Mode::Insert);
}

void TableDataset::edit() {
    if (eof()) throw DatabaseError(QStringLiteral("В таблице %1 нет текущей записи.").arg(table_));
    edits_.start(EditBuffer::Mode::Edit);
}

void TableDataset::set_field(const QString& name, const QVariant& value) {
    if (edits_.mode() == EditBuffer::Mode::Browse) edit();
    edits_.set(checked_field(name), value);
}

void TableDataset::post() {
    if (edits_.mode() == EditBuffer::Mode::Browse) return;
    const qint64 changes_before = db_.total_changes();
    if (edits_.mode() == EditBuffer::Mode::Insert) {
        snapshot_.add_row(edits_.insert(db_, table_), changes_before);
        set_position(snapshot_.size() - 1);
        return;
    }
    edits_.update(db_, table_, snapshot_.rows()[size_t(pos_)].rowid);
    // A change of other fields leaves the snapshot's rows and order as they were.
    if (!edits_.sets(QStringLiteral("N")) && !edits_.sets(QStringLiteral("FIO")))
        snapshot_.carry_stamps(changes_before, db_.total_changes());
    // Text stored into a text field reads back as it was written, so the
    // loaded row is brought up to date instead of being read again (the
    // registers write a code into every entry's row).
    if (row_.row_loaded() && row_.patch(edits_.values())) {
        edits_.start(EditBuffer::Mode::Browse);
        return;
    }
    set_position(pos_);
}
