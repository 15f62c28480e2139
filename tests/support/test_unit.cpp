/*
 * Creates the database through a separate connection, closed before the unit opens its own.
 */
#include "support/test_unit.h"

#include "store/database.h"

TestUnit::TestUnit() : unit(ui, folder.path()) {
    Database creator;
    creator.create_new(unit.database_path());
    creator.close();
    unit.connect_database();
}

void TestUnit::exec(const QString& sql) { unit.dm().con1.exec(sql); }

QVariant TestUnit::value(const QString& sql) {
    auto stmt = unit.dm().con1.prepare(sql);
    // Only the first row counts; no row gives an invalid QVariant.
    return stmt->step() ? stmt->column(0) : QVariant();
}
