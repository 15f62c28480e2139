/*
 * Answers questions about one person or family through cached statements, each reset when its
 * guard leaves scope, and questions about whole tables through single scans. The scans that list
 * numbers tell a caller which of the lookups by number are worth making. PersonEvents sits on top
 * of events() and swaps single lookups for range reads once the numbers asked for run on. Life
 * facts are built in two steps: a Persons row fills them first, then add_life_events fills the
 * gaps from Events.
 */
#include "store/fact_queries.h"

#include "store/database.h"
#include "store/schema.h"

#include <algorithm>
#include <limits>

namespace fact_queries {

namespace {

// Straight from SQLite's UTF-8: a report reads millions of these.
QString text_at(const Statement& s, int i) {
    // NULL and empty text both come out as a null QString, so callers can't tell them apart.
    const QByteArrayView text = s.column_utf8(i);
    return text.isEmpty() ? QString() : QString::fromUtf8(text);
}

}  // namespace

bool available(Database& db) {
    Statement& s = db.cached(QStringLiteral(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
        "AND name IN ('Events', 'Names', 'Citations', 'Sources')"));
    ResetOnExit reset(s);
    // All four tables must be there; a database with only some of them counts as having none.
    return s.step() && s.column_int64(0) == 4;
}

void create_indexes(Database& db) { db.exec(QString::fromUtf8(schema::kCreateFactIndexesSql)); }

std::vector<Event> events(Database& db, int owner, qint64 n) {
    Statement& s = db.cached(QStringLiteral(
        "SELECT ID, TAG, TYPE, VAL, DATE, DATE2, PLACE, CAUSE FROM Events WHERE OWNER = ?1 AND N = ?2 ORDER BY ID"));
    ResetOnExit reset(s);
    s.bind_int64(1, owner);
    s.bind_int64(2, n);
    std::vector<Event> out;
    while (s.step()) {
        out.push_back(Event{s.column_int64(0), text_at(s, 1), text_at(s, 2), text_at(s, 3), text_at(s, 4),
                            text_at(s, 5), text_at(s, 6), text_at(s, 7)});
    }
    return out;
}

// Compares the undecoded bytes, so a tag met before costs no decoding. The scan is linear, which
// the cap on the list keeps short.
QString PersonEvents::tag_at(const Statement& s, int column) {
    const QByteArrayView tag = s.column_utf8(column);
    for (const auto& [bytes, text] : tags_)
        if (bytes == tag) return text;
    QString text = text_at(s, column);
    // A file's own tags are few; past a few dozen each is decoded anew.
    if (tags_.size() < 64) tags_.emplace_back(tag.toByteArray(), text);
    return text;
}

// Loads the events of the numbers from `from` up to, but not including, from + length. The ORDER
// BY N is what makes the offsets below work, and ID within N keeps the order events() gives.
void PersonEvents::read_stretch(qint64 from, qint64 length) {
    Statement& s = db_.cached(QStringLiteral(
        "SELECT N, ID, TAG, TYPE, VAL, DATE, DATE2, PLACE, CAUSE FROM Events "
        "WHERE OWNER = 0 AND N >= ?1 AND N < ?2 ORDER BY N, ID"));
    ResetOnExit reset(s);
    s.bind_int64(1, from);
    s.bind_int64(2, from + length);
    held_.clear();
    // One slot more than there are numbers, so the last number also has an end.
    first_.assign(size_t(length) + 1, 0);
    // Numbers come in ascending order: a number's first row ends the events
    // of the numbers before it.
    qint64 at = 0;
    while (s.step()) {
        // Fills the start of each number passed over, including those without events. With from 10
        // and length 3, two events for 10 and one for 12 give first_ = 0, 2, 2, 3: number 11 gets
        // the empty range from 2 to 2.
        const qint64 offset = s.column_int64(0) - from;
        while (at < offset) first_[size_t(++at)] = qint32(held_.size());
        held_.push_back(Event{s.column_int64(1), tag_at(s, 2), text_at(s, 3), text_at(s, 4), text_at(s, 5),
                              text_at(s, 6), text_at(s, 7), text_at(s, 8)});
    }
    while (at < length) first_[size_t(++at)] = qint32(held_.size());
    // of() trusts these bounds, so they change only once held_ and first_ are complete.
    from_ = from;
    to_ = from + length;
}

// Asked for 1, 2, 3 and so on, it answers 1 to 3 singly, reads 4 to 7 at 4, then 8 to 15 at 8,
// doubling until stretches reach 64. Numbers found in the held stretch still lengthen the run,
// which is what makes the next stretch longer. The comparison with the largest qint64 keeps from +
// length from overflowing.
void PersonEvents::of(qint64 person, std::vector<Event>& out) {
    run_ = run_ > 0 && person == last_ + 1 ? run_ + 1 : 1;
    last_ = person;
    auto held = [this](qint64 n) { return n >= from_ && n < to_; };
    if (!held(person) && run_ >= kRunBeforeStretch && person <= std::numeric_limits<qint64>::max() - kLongestStretch)
        read_stretch(person, std::min(run_, kLongestStretch));
    if (held(person)) {
        const size_t at = size_t(person - from_);
        out.assign(held_.begin() + first_[at], held_.begin() + first_[at + 1]);
        return;
    }
    out = events(db_, kPerson, person);
}

std::vector<QString> other_names(Database& db, qint64 n) {
    Statement& s = db.cached(QStringLiteral(
        "SELECT FIO FROM Names WHERE N = ?1 AND SEQ > 1 AND FIO IS NOT NULL AND FIO <> '' ORDER BY SEQ, rowid"));
    ResetOnExit reset(s);
    s.bind_int64(1, n);
    std::vector<QString> out;
    while (s.step()) out.push_back(text_at(s, 0));
    return out;
}

std::vector<qint64> persons_with_other_names(Database& db) {
    // The filter has to match the one in other_names, or persons would be missed or asked about
    // for nothing.
    return db.int64_column(QStringLiteral("SELECT DISTINCT N FROM Names WHERE SEQ > 1 AND FIO IS NOT NULL AND FIO <> ''"));
}

std::vector<qint64> families_with_events(Database& db) {
    return db.int64_column(QStringLiteral("SELECT DISTINCT N FROM Events WHERE OWNER = 1"));
}

std::vector<qint64> owners_with_citations(Database& db) {
    // Packs both columns into one number: person 7 becomes 14 and family 7 becomes 15, so the
    // lowest bit is the owner.
    return db.int64_column(QStringLiteral("SELECT DISTINCT OWNER + 2 * N FROM Citations"));
}

// The LEFT JOIN keeps citations that match no source, with empty title, author and publication.
// Joining on a single rowid stops a repeated source number from doubling the citation.
std::vector<Citation> citations(Database& db, int owner, qint64 n) {
    // A source numbered twice in the file (a repeated id) answers with its
    // first row only.
    Statement& s = db.cached(QStringLiteral(
        "SELECT c.EVENT, c.SOURCE, c.PAGE, c.TEXT, s.TITLE, s.AUTHOR, s.PUBL FROM Citations c "
        "LEFT JOIN Sources s ON s.rowid = (SELECT rowid FROM Sources WHERE N = c.SOURCE AND c.SOURCE <> 0 "
        "ORDER BY rowid LIMIT 1) WHERE c.OWNER = ?1 AND c.N = ?2 ORDER BY c.rowid"));
    ResetOnExit reset(s);
    s.bind_int64(1, owner);
    s.bind_int64(2, n);
    std::vector<Citation> out;
    while (s.step()) {
        out.push_back(Citation{s.column_is_null(0) ? 0 : s.column_int64(0), s.column_int64(1), text_at(s, 2),
                               text_at(s, 3), text_at(s, 4), text_at(s, 5), text_at(s, 6)});
    }
    return out;
}

LifeFacts life_row(Database& db, qint64 person) {
    Statement& p = db.cached(QStringLiteral(
        "SELECT DR2, DD IS NOT NULL FROM Persons WHERE N = ?1 ORDER BY rowid LIMIT 1"));
    LifeFacts out;
    {
        ResetOnExit reset(p);
        p.bind_int64(1, person);
        // No such person: `found` stays false, and the guard still resets the statement.
        if (!p.step()) return out;
        out.found = true;
        out.birth_sort = text_at(p, 0);
        out.dead = p.column_int64(1) != 0;
    }
    return out;
}

// One LifeFacts object is refilled for every row, so a callback that wants to keep the facts must
// copy them.
void each_life_row(Database& db, const std::function<void(qint64 person, const LifeFacts& facts)>& each) {
    auto s = db.prepare(QStringLiteral("SELECT N, DR2, DD IS NOT NULL FROM Persons WHERE typeof(N) = 'integer' ORDER BY rowid"));
    LifeFacts facts;
    facts.found = true;
    while (s->step()) {
        facts.birth_sort = text_at(*s, 1);
        facts.dead = s->column_int64(2) != 0;
        each(s->column_int64(0), facts);
    }
}

// Only adds: it never clears `dead` or replaces a birth date already known. A birth or baptism
// event without a date leaves birth_sort empty, so the next one in ID order gets its turn.
void add_life_events(Database& db, qint64 person, LifeFacts& out) {
    Statement& e = db.cached(QStringLiteral(
        "SELECT TAG, DATE2 FROM Events WHERE OWNER = 0 AND N = ?1 "
        "AND TAG IN ('DEAT', 'BURI', 'CREM', 'BIRT', 'CHR', 'BAPM') ORDER BY ID"));
    ResetOnExit reset(e);
    e.bind_int64(1, person);
    while (e.step()) {
        const QString tag = text_at(e, 0);
        if (tag == u"DEAT" || tag == u"BURI" || tag == u"CREM")
            out.dead = true;
        else if (out.birth_sort.isEmpty())
            out.birth_sort = text_at(e, 1);
    }
}

// The branches are, in order, father, mother, wives, husbands, and children by either role. UNION
// ALL keeps duplicates, so a child whose parents are both `person` or a partner shared by two
// families appears twice.
std::vector<qint64> relatives(Database& db, qint64 person) {
    Statement& s = db.cached(QStringLiteral(
        "SELECT f.HUSB FROM Persons p JOIN Familys f ON f.N = p.FAMC WHERE p.N = ?1 "
        "UNION ALL SELECT f.WIFE FROM Persons p JOIN Familys f ON f.N = p.FAMC WHERE p.N = ?1 "
        "UNION ALL SELECT WIFE FROM Familys WHERE HUSB = ?1 "
        "UNION ALL SELECT HUSB FROM Familys WHERE WIFE = ?1 "
        "UNION ALL SELECT c.N FROM Familys f JOIN Persons c ON c.FAMC = f.N WHERE f.HUSB = ?1 "
        "UNION ALL SELECT c.N FROM Familys f JOIN Persons c ON c.FAMC = f.N WHERE f.WIFE = ?1"));
    ResetOnExit reset(s);
    s.bind_int64(1, person);
    std::vector<qint64> out;
    // An unset link may be NULL or 0, and neither names a person.
    while (s.step())
        if (!s.column_is_null(0) && s.column_int64(0) > 0) out.push_back(s.column_int64(0));
    return out;
}

}  // namespace fact_queries
