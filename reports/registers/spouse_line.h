#pragma once

#include <QString>
#include <QVariant>

// The life-dates clause of a spouse line, from the DR and DD fields as read
// (NULL as a null QVariant): "(" birth "-" death ")." when the death text is
// not empty, otherwise "Дата рождения: " birth "."; an absent DR reads "?", an
// absent DD as empty. With `wiki`, each date text is written as wiki data
// (reports/wiki_text.h).
// With `book`, the dates as a book writes them (base/dates.h: book_dates) and
// an en dash between them.
QString spouse_life_dates(const QVariant& birth_date, const QVariant& death_date, bool wiki = false,
                          bool book = false);
