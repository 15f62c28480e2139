#include "reports/living_rule.h"

#include <algorithm>

namespace {

constexpr qint8 kRowSaysNo = 0;
constexpr qint8 kAskEvents = 1;
constexpr qint8 kNoRow = 2;
// Single lookups before the one pass: a register of a few hundred persons
// never makes it.
constexpr int kRowsBeforePass = 20000;
// Numbers up to here are kept in the array of the pass; others are looked up.
constexpr qint64 kLargestNumberKept = qint64(1) << 24;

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
    // What the rule makes of a person without a row is what it makes of one
    // whose row alone says "not living": no need to read either.
    if (row_says_not_living(person)) return {};
    fact_queries::LifeFacts facts = fact_queries::life_row(db_, person);
    if (with_events_ && facts.found && !facts.dead && by_own_facts(facts) != 0)
        fact_queries::add_life_events(db_, person, facts);
    return facts;
}

bool LivingRule::row_says_not_living(qint64 person) {
    if (!rows_read_ && ++rows_asked_ >= kRowsBeforePass) read_all_rows();
    if (!rows_read_ || person < 0 || person >= qint64(row_answer_.size())) return false;
    const qint8 answer = row_answer_[size_t(person)];
    return answer == kRowSaysNo || answer == kNoRow;
}

// The first row of each number counts, as for a single lookup.
void LivingRule::read_all_rows() {
    rows_read_ = true;
    fact_queries::each_life_row(db_, [this](qint64 person, const fact_queries::LifeFacts& facts) {
        if (person < 0 || person > kLargestNumberKept) return;
        if (person >= qint64(row_answer_.size()))
            row_answer_.resize(size_t(std::max(person + 1, qint64(row_answer_.size()) * 2)), kNoRow);
        qint8& answer = row_answer_[size_t(person)];
        if (answer == kNoRow) answer = by_own_facts(facts) == 0 ? kRowSaysNo : kAskEvents;
    });
}
