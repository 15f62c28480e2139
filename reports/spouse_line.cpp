#include "reports/spouse_line.h"

#include "reports/register_run.h"
#include "store/table_dataset.h"

// TODO(#5): display texts through the date conversion once it has landed.
static QString display_date(const QString& gedcom_text) { return gedcom_text; }

QString spouse_life_dates(TableDataset& persons) {
    const QString birth = persons.is_null(QStringLiteral("DR"))
                              ? QStringLiteral("?")
                              : display_date(text_field(persons, QStringLiteral("DR")));
    const QString death = display_date(text_field(persons, QStringLiteral("DD")));
    if (!death.isEmpty()) return QStringLiteral("(%1-%2).").arg(birth, death);
    return QStringLiteral("Дата рождения: %1.").arg(birth);
}
