/*
 * Builds a life-dates clause from two stored values; the converted death text, when empty, selects
 * the birth-only form, while a null birth is passed on as "?".
 */
#include "reports/spouse_line.h"

#include "gedcom/dates.h"
#include "reports/phrases.h"

QString spouse_life_dates(const QVariant& birth_date, const QVariant& death_date) {
    const QString birth = dates(birth_date.isNull() ? QStringLiteral("?") : birth_date.toString());
    const QString death = dates(death_date.toString());
    if (!death.isEmpty()) return QStringLiteral("(%1-%2).").arg(birth, death);
    return phrases::kBorn + birth + QLatin1Char('.');
}
