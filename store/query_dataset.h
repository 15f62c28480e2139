#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Database;

// A query dataset (`qry1`, `qry2`, `qry3`): runs one statement with at most the
// one named parameter `param1`, which is always bound, never spliced. A
// statement that returns rows is read whole when opened (the program's result
// sets are small: children, families, surnames) and walked in memory.
//
// The statement runs as it is written; a statement that wants its rows in
// Russian alphabetical order of the first column (the surname lists, which
// SQLite cannot order so) says so with set_order().
class QueryDataset {
public:
    enum class RowOrder { as_read, russian };

    explicit QueryDataset(Database& db);

    // Replaces the statement (rows as read, no parameter) and closes.
    void set_sql(const QString& text);
    // The order of the rows the next open() reads; set after set_sql().
    void set_order(RowOrder order) { order_ = order; }
    void clear_sql();
    void add_line(const QString& line);
    const QString& sql() const { return sql_; }
    void set_param1(const QVariant& value);   // an integer or a text of digits

    void open();        // runs a statement that returns rows
    void exec_sql();    // runs a statement that returns none
    void close();
    bool is_open() const { return open_; }

    qint64 record_count() const { return static_cast<qint64>(rows_.size()); }
    void first() { pos_ = 0; }
    void next() { ++pos_; }
    bool eof() const { return pos_ >= rows_.size(); }
    QVariant field(const QString& name) const;   // null QVariant for NULL
    bool is_null(const QString& name) const;

private:
    int column_index(const QString& name) const;

    Database& db_;
    QString sql_;
    QVariant param1_;
    bool has_param1_ = false;
    RowOrder order_ = RowOrder::as_read;
    bool open_ = false;
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    size_t pos_ = 0;
};
