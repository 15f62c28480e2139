#pragma once

#include <QString>
#include <QStringList>

// The INSERT statement for `fields` of `table` with the parameter `marks`
// ("?" or "?1", one per field, in order); with no fields the row takes the
// table's defaults.
inline QString insert_sql(const QString& table, const QStringList& fields, const QStringList& marks) {
    return fields.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, fields.join(u','), marks.join(u','));
}
