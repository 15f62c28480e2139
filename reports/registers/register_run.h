#pragma once

#include <QString>
#include <QVariant>
#include <exception>

struct ReportContext;
class TableDataset;

// Puts the window back at rest when a register or a register's surname list
// ends by an exception: menus on, every dataset closed, idle status line. The
// exception itself goes on to the caller, which shows it.
class RestOnFailure {
public:
    explicit RestOnFailure(ReportContext& unit)
        : u_(unit), exceptions_(std::uncaught_exceptions()) {}
    ~RestOnFailure();
    RestOnFailure(const RestOnFailure&) = delete;
    RestOnFailure& operator=(const RestOnFailure&) = delete;

private:
    ReportContext& u_;
    int exceptions_;
};

// An integer field of the current row; NULL (and anything not a number) is 0.
qint32 int_field(TableDataset& table, const QString& name);
// The text of a field of the current row; NULL gives an empty text.
QString text_field(TableDataset& table, const QString& name);
