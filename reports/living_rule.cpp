#include "reports/living_rule.h"

#include "store/number_index.h"

#include <algorithm>

namespace {

constexpr qint8 kRowSaysNo = 0;
constexpr qint8 kAskEvents = 1;
constexpr qint8 kNoRow = 2;

// Anything but a full sort date (an old database's text) is no known birth.
bool is_sort_date(const QString& text) { return text.size() == 10 && text[4] == u'-' && text[7] == u'-'; }

}  // namespace

LivingRule::LivingRule(Database& db, QDate today, bool with_events, int lookups_before_pass)
    : db_(db),
      cutoff_(today.addYears(-100).toString(Qt::ISODate)),
      with_events_(with_events),
      lookups_before_pass_(lookups_before_pass) {}

int LivingRule::by_own_facts(const fact_queries::LifeFacts& facts) const {
    if (!facts.found || facts.dead) return 0;
    if (!is_sort_date(facts.birth_sort)) return -1;
    return facts.birth_sort > cutoff_ ? 1 : 0;
}

qint8 LivingRule::Answers::find(qint64 person) const {
    if (person >= 0 && person < qint64(dense_.size()) && dense_[size_t(person)] != kNone) return dense_[size_t(person)];
    if (sparse_.isEmpty()) return kNone;
    return sparse_.value(person, kNone);
}

void LivingRule::Answers::keep(qint64 person, qint8 answer) {
    ++kept_;
    const qint64 room = std::max<qint64>(kept_ * 4, 1 << 16);
    if (person >= 0 && person < qint64(dense_.size())) {
        dense_[size_t(person)] = answer;
    } else if (person >= 0 && person < room) {
        dense_.resize(size_t(std::max<qint64>(person + 1, qint64(dense_.size()) * 2)), kNone);
        dense_[size_t(person)] = answer;
    } else {
        sparse_.insert(person, answer);
    }
}

int LivingRule::by_own_facts(qint64 person) {
    if (const qint8 known = own_.find(person); known != Answers::kNone) return known;
    const int answer = by_own_facts(life_facts(person));
    own_.keep(person, qint8(answer));
    return answer;
}

bool LivingRule::living(qint64 person, const fact_queries::LifeFacts& self) {
    if (const qint8 known = known_.find(person); known != Answers::kNone) return known != 0;
    const int own = by_own_facts(self);
    own_.keep(person, qint8(own));
    bool answer = own == 1;
    if (own < 0) {
        for (const qint64 other : fact_queries::relatives(db_, person))
            if (by_own_facts(other) == 1) {
                answer = true;
                break;
            }
    }
    known_.keep(person, answer ? 1 : 0);
    return answer;
}

bool LivingRule::living(qint64 person) {
    if (const qint8 known = known_.find(person); known != Answers::kNone) return known != 0;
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
    if (!rows_read_ && rows_asked_++ >= lookups_before_pass_) read_all_rows();
    if (!rows_read_ || person < 0 || person >= qint64(row_answer_.size())) return false;
    const qint8 answer = row_answer_[size_t(person)];
    return answer == kRowSaysNo || answer == kNoRow;
}

// The first row of each number counts, as for a single lookup.
void LivingRule::read_all_rows() {
    rows_read_ = true;
    fact_queries::each_life_row(db_, [this](qint64 person, const fact_queries::LifeFacts& facts) {
        if (person < 0 || person > kLargestNumberKeptByPass) return;
        if (person >= qint64(row_answer_.size()))
            row_answer_.resize(size_t(std::max(person + 1, qint64(row_answer_.size()) * 2)), kNoRow);
        qint8& answer = row_answer_[size_t(person)];
        if (answer == kNoRow) answer = by_own_facts(facts) == 0 ? kRowSaysNo : kAskEvents;
    });
}
