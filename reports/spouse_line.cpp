#include "reports/spouse_line.h"

#include "gedcom/dates.h"
#include "reports/phrases.h"
#include "reports/register_run.h"
#include "store/table_dataset.h"

QString spouse_life_dates(TableDataset& persons) {
    const QString birth = dates(persons.is_null(QStringLiteral("DR"))
                                    ? QStringLiteral("?")
                                    : text_field(persons, QStringLiteral("DR")));
    const QString death = dates(text_field(persons, QStringLiteral("DD")));
    if (!death.isEmpty()) return QStringLiteral("(%1-%2).").arg(birth, death);
    return phrases::kBorn + birth + QLatin1Char('.');
}
