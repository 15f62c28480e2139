/*
 * The one-row INSERT must end with its tuple, since everything after "VALUES " is repeated.
 */
#include "gedcom/row_batch.h"

QString insert_of_rows(const QString& one_row, size_t rows) {
    const qsizetype values = one_row.indexOf(QLatin1String("VALUES ")) + 7;
    const QString tuple = one_row.mid(values);
    QString sql = one_row;
    for (size_t i = 1; i < rows; ++i) sql += QLatin1String(", ") + tuple;
    return sql;
}
