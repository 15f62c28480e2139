#include "reports/living_rule.h"

namespace {

// Anything but a full sort date (an old database's text) is no known birth.
bool is_sort_date(const QString& text) { return text.size() == 10 && text[4] == u'-' && text[7] == u'-'; }

}  // namespace

LivingRule::LivingRule(Database& db, QDate today, bool with_events)
    : db_(db), cutoff_(today.addYears(-100).toString(Qt::ISODate)), with_events_(with_events) {}

int LivingRule::by_own_facts(const fact_queries::LifeFacts& facts) const {
    if (!facts.found || facts.dead) return 0;
    if (!is_sort_date(facts.birth_sort)) return -1;
    return facts.birth_sort > cutoff_ ? 1 : 0;
}

int LivingRule::by_own_facts(qint64 person) {
    const auto known = own_.constFind(person);
    if (known != own_.constEnd()) return *known;
    const int answer = by_own_facts(life_facts(person));
    own_.insert(person, answer);
    return answer;
}

bool LivingRule::living(qint64 person, const fact_queries::LifeFacts& self) {
    const auto known = known_.constFind(person);
    if (known != known_.constEnd()) return *known;
    const int own = by_own_facts(self);
    own_.insert(person, own);
    bool answer = own == 1;
    if (own < 0) {
        for (const qint64 other : fact_queries::relatives(db_, person))
            if (by_own_facts(other) == 1) {
                answer = true;
                break;
            }
    }
    known_.insert(person, answer);
    return answer;
}

bool LivingRule::living(qint64 person) {
    const auto known = known_.constFind(person);
    if (known != known_.constEnd()) return *known;
    return living(person, life_facts(person));
}

// The events are read only where the row leaves the answer open: no death
// recorded, and a recent birth or none known.
fact_queries::LifeFacts LivingRule::life_facts(qint64 person) {
    fact_queries::LifeFacts facts = fact_queries::life_row(db_, person);
    if (with_events_ && facts.found && !facts.dead && by_own_facts(facts) != 0)
        fact_queries::add_life_events(db_, person, facts);
    return facts;
}
