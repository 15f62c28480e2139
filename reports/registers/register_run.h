#pragma once

#include "base/command_guard.h"

#include <QString>
#include <QVariant>

struct ReportContext;
class TableDataset;

// Puts the window back at rest when a register or a register's surname list
// ends by an exception: menus on, every dataset closed, idle status line. The
// exception itself goes on to the caller, which shows it.
CommandGuard rest_on_failure(ReportContext& u);

// An integer field of the current row; NULL (and anything not a number) is 0.
qint32 int_field(TableDataset& table, const QString& name);
// The text of a field of the current row; NULL gives an empty text.
QString text_field(TableDataset& table, const QString& name);
