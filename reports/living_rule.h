#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QtGlobal>

class Database;

// Who counts as living when a report hides the living: a person with no
// death, burial or cremation recorded who was born less than 100 years
// before `today`; a person without a known birth date counts as living when a
// parent, partner or child does by that rule (with a known birth date). The
// answers are kept for the report's length: the tables must not change
// meanwhile. Without `with_events` (a database without the tables of facts)
// only Persons and Familys are read.
class LivingRule {
public:
    LivingRule(Database& db, QDate today, bool with_events);
    bool living(qint64 person);

private:
    // Born after the cut-off date, by a sort date "YYYY-MM-DD".
    bool born_recently(const QString& birth_sort) const;
    Database& db_;
    QString cutoff_;   // today 100 years ago, as a sort date
    bool with_events_;
    QHash<qint64, bool> known_;
};
