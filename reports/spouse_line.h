#pragma once

#include <QString>

class TableDataset;

// The life-dates clause of the current Persons row, as an entry shows it:
// "(" birth "-" death ")." when the death text is not empty, otherwise
// "Дата рождения: " birth "."; an absent DR reads "?", an absent DD as empty.
QString spouse_life_dates(TableDataset& persons);
