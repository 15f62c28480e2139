#include "reports/living_rule.h"

#include "store/fact_queries.h"

namespace {

// Anything but a full sort date (an old database's text) is no known birth.
bool is_sort_date(const QString& text) { return text.size() == 10 && text[4] == u'-' && text[7] == u'-'; }

}  // namespace

LivingRule::LivingRule(Database& db, QDate today, bool with_events)
    : db_(db), cutoff_(today.addYears(-100).toString(Qt::ISODate)), with_events_(with_events) {}

bool LivingRule::born_recently(const QString& birth_sort) const {
    return is_sort_date(birth_sort) && birth_sort > cutoff_;
}

bool LivingRule::living(qint64 person) {
    const auto known = known_.constFind(person);
    if (known != known_.constEnd()) return *known;
    const fact_queries::LifeFacts self = fact_queries::life_facts(db_, person, with_events_);
    bool answer = false;
    if (self.found && !self.dead) {
        if (is_sort_date(self.birth_sort)) {
            answer = born_recently(self.birth_sort);
        } else {
            for (const qint64 other : fact_queries::relatives(db_, person)) {
                const fact_queries::LifeFacts r = fact_queries::life_facts(db_, other, with_events_);
                if (r.found && !r.dead && born_recently(r.birth_sort)) {
                    answer = true;
                    break;
                }
            }
        }
    }
    known_.insert(person, answer);
    return answer;
}
