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
// A few statements get the order the program promises: "order by DR2" keeps
// ties in stored order, and the surname statements come back in Russian
// alphabetical order.
class QueryDataset {
public:
    explicit QueryDataset(Database& db);

    void set_sql(const QString& text);   // replaces the statement and closes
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
    QString executed_sql() const;
    int column_index(const QString& name) const;

    Database& db_;
    QString sql_;
    QVariant param1_;
    bool has_param1_ = false;
    bool open_ = false;
    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    size_t pos_ = 0;
};
