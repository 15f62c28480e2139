/*
 * Reads the SQL of the indexes on Persons and Familys from sqlite_master, drops them, and runs
 * that SQL again in rebuild().
 */
#include "store/bulk_load.h"

#include "store/database.h"

#include <QStringList>

IndexesSetAside::IndexesSetAside(Database& db) : db_(db) {
    auto list = db_.prepare(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
        "AND tbl_name IN ('Persons', 'Familys') ORDER BY rowid"));
    // Names are gathered first: SQLite refuses DROP INDEX while a SELECT is still running on the
    // connection.
    QStringList names;
    while (list->step()) {
        names << list->column(0).toString();
        create_.push_back(list->column(1).toString());
    }
    list.reset();
    for (QString name : names) {
        name.replace(u'"', QStringLiteral("\"\""));
        db_.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    }
}

void IndexesSetAside::rebuild() {
    for (const QString& sql : create_) db_.exec(sql);
}
