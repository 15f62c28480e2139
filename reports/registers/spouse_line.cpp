/*
 * Builds a spouse's life-dates text by formatting both dates, optionally restyling them for a book
 * and then for wiki, and joining them.
 */
#include "reports/registers/spouse_line.h"

#include "base/dates.h"
#include "reports/phrases.h"
#include "reports/wiki_text.h"

QString spouse_life_dates(const QVariant& birth_date, const QVariant& death_date, bool wiki, bool book) {
    QString birth = dates(birth_date.isNull() ? QStringLiteral("?") : birth_date.toString());
    QString death = dates(death_date.toString());
    if (book) {
        birth = book_dates(birth);
        death = book_dates(death);
    }
    if (wiki) {
        birth = wiki_data(birth);
        death = wiki_data(death);
    }
    // The formatted death text decides the form, so a non-null DD that formats to nothing still
    // gives the birth-only clause.
    if (!death.isEmpty()) return u'(' + birth + (book ? phrases::kEnDash : QStringLiteral("-")) + death + QStringLiteral(").");
    return phrases::kBorn + birth + QLatin1Char('.');
}
