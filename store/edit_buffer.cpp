/*
 * Keeps a row's pending values in the order their fields were first set and writes them as one
 * INSERT or UPDATE. Both writers number their placeholders from 1 along that order, so the SQL
 * text and the binding loop must walk values_ alike. Neither checks the mode nor empties the
 * buffer afterwards.
 */
#include "store/edit_buffer.h"

#include "store/database.h"
#include "store/insert_sql.h"

#include <QStringList>

void EditBuffer::set(const QString& field, const QVariant& value) {
    for (auto& [f, v] : values_)
        if (f == field) {
            v = value;
            return;
        }
    values_.emplace_back(field, value);
}

const QVariant* EditBuffer::find(const QString& field) const {
    if (mode_ == Mode::Browse) return nullptr;
    for (const auto& [f, v] : values_)
        if (f == field) return &v;
    return nullptr;
}

qint64 EditBuffer::insert(Database& db, const QString& table) const {
    QStringList names;
    QStringList marks;
    for (const auto& p : values_) {
        names << p.first;
        // The name is already appended, so the first mark is ?1.
        marks << QStringLiteral("?%1").arg(names.size());
    }
    Statement& stmt = db.cached(insert_sql(table, names, marks));
    for (int i = 0; i < names.size(); ++i) stmt.bind(i + 1, values_[size_t(i)].second);
    stmt.run();
    stmt.reset();
    return db.last_insert_rowid();
}

void EditBuffer::update(Database& db, const QString& table, qint64 rowid) const {
    QStringList sets;
    for (const auto& p : values_) sets << QStringLiteral("%1 = ?%2").arg(p.first).arg(sets.size() + 1);
    // Two fields give "A = ?1,B = ?2", which leaves ?3 for the rowid.
    Statement& stmt = db.cached(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3").arg(table, sets.join(',')).arg(sets.size() + 1));
    for (int i = 0; i < sets.size(); ++i) stmt.bind(i + 1, values_[size_t(i)].second);
    stmt.bind(sets.size() + 1, rowid);
    stmt.run();
    stmt.reset();
}
