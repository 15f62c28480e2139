#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class Database;

// The values set on a table dataset's new or current row until post() stores
// them: one INSERT or one UPDATE by rowid, values always bound, never spliced.
class EditBuffer {
public:
    enum class Mode { Browse, Edit, Insert };
    using Values = std::vector<std::pair<QString, QVariant>>;   // field -> value, in the order set

    Mode mode() const { return mode_; }
    // Starts a new row or a change of the current one; Browse drops what was set.
    void start(Mode mode) {
        mode_ = mode;
        values_.clear();
    }
    void set(const QString& field, const QVariant& value);   // field: canonical name
    // The value set for `field`, or null when none was set.
    const QVariant* find(const QString& field) const;
    const Values& values() const { return values_; }
    bool sets(const QString& field) const { return find(field) != nullptr; }

    // Stores the values as a new row of `table` and returns its rowid.
    qint64 insert(Database& db, const QString& table) const;
    // Stores the values into the row `rowid` of `table`.
    void update(Database& db, const QString& table, qint64 rowid) const;

private:
    Mode mode_ = Mode::Browse;
    Values values_;
};
