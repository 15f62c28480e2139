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
    // After `lookups_before_pass` single lookups of a Persons row, every row
    // is read in one pass instead (the answers are the same either way).
    LivingRule(Database& db, QDate today, bool with_events, int lookups_before_pass = 20000);
    bool living(qint64 person);
    // The same for a person whose facts the caller has read already.
    bool living(qint64 person, const fact_queries::LifeFacts& self);

private:
    // Small answers kept by person number: in an array for the numbers an
    // import gives (1, 2, 3...), in a hash for any other; a million persons
    // cost a byte each.
    class Answers {
    public:
        static constexpr qint8 kNone = 127;
        qint8 find(qint64 person) const;   // kNone when not kept
        void keep(qint64 person, qint8 answer);

    private:
        std::vector<qint8> dense_;
        QHash<qint64, qint8> sparse_;
        qint64 kept_ = 0;
    };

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
    Answers known_;   // the rule's answer: 1 living, 0 not
    Answers own_;     // by_own_facts
    // After many single lookups (a report of a whole tree), one pass over
    // Persons tells for most numbers that the row alone answers "not
    // living": by number, kRowSaysNo, kAskEvents or kNoRow.
    int lookups_before_pass_;
    int rows_asked_ = 0;
    bool rows_read_ = false;
    std::vector<qint8> row_answer_;
};
