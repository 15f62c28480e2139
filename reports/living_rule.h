#pragma once

#include "store/fact_queries.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <vector>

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
    // The same for a person whose facts the caller has read already.
    bool living(qint64 person, const fact_queries::LifeFacts& self);

private:
    // 1 born less than 100 years ago and not dead, 0 not living, -1 alive
    // as far as recorded but without a known birth date.
    int by_own_facts(const fact_queries::LifeFacts& facts) const;
    int by_own_facts(qint64 person);
    fact_queries::LifeFacts life_facts(qint64 person);
    bool row_says_not_living(qint64 person);
    void read_all_rows();
    Database& db_;
    QString cutoff_;   // today 100 years ago, as a sort date
    bool with_events_;
    QHash<qint64, bool> known_;
    QHash<qint64, int> own_;
    // After many single lookups (a report of a whole tree), one pass over
    // Persons tells for most numbers that the row alone answers "not
    // living": by number, kRowSaysNo, kAskEvents or kNoRow.
    int rows_asked_ = 0;
    bool rows_read_ = false;
    std::vector<qint8> row_answer_;
};
