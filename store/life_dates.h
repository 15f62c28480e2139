#pragma once

#include <QVariant>
#include <QtGlobal>

class Database;

// Birth and death (DR, DD) of one Persons row, read straight from the table:
// a dataset's current row stays where it is. Both null when the row is gone.
struct LifeDates {
    QVariant birth;
    QVariant death;
};
LifeDates life_dates_of_row(Database& db, qint64 rowid);
