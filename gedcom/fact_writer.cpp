/*
 * Turns parsed GEDCOM facts into database rows. Events, names, sources and citations go straight
 * into one RowBatch per kind, each pairing an insert statement with a function that binds a row.
 * Child links take another path: child() only collects them in memory, because one link can be met
 * twice and a child's place in its family is known only when all links are in. finish() flushes
 * the four batches, then merges, orders, numbers and writes the links, so it belongs after the
 * last child() call.
 */
#include "gedcom/fact_writer.h"

#include "gedcom/row_batch.h"
#include "store/database.h"
#include "store/statements.h"

#include <algorithm>

namespace {

// The PEDI values Children keeps, in lower case; anything else is kept empty.
constexpr const char16_t* kPedi[] = {u"", u"birth", u"adopted", u"foster", u"sealed"};

quint8 pedi_index(const QString& pedi) {
    // Starts at 1 because index 0 stands for no value: "ADOPTED" gives 2, while an unlisted word
    // gives 0 and is stored as NULL.
    for (quint8 i = 1; i < std::size(kPedi); ++i)
        if (pedi.compare(QStringView(kPedi[i]), Qt::CaseInsensitive) == 0) return i;
    return 0;
}

// Every parameter is bound on every run (an empty text as NULL), so the
// bindings need no clearing between rows.
void bind(Statement& stmt, int index, const QString& text) {
    if (text.isEmpty()) stmt.bind_null(index);
    else stmt.bind_text(index, text);
}

// A row takes twelve parameters in a row from `first`: three numbers, then nine texts. The order
// must match that of the insert statement.
void bind_event(Statement& s, int first, const EventRow& row) {
    s.bind_int64(first, row.id);
    s.bind_int64(first + 1, row.owner);
    s.bind_int64(first + 2, row.n);
    const QString* texts[] = {&row.tag,  &row.type, &row.val, &row.date, &row.date2,
                              &row.place, &row.age, &row.cause, &row.notes};
    int index = first + 3;
    for (const QString* t : texts) bind(s, index++, *t);
}

void bind_citation(Statement& s, int first, const CitationRow& row) {
    // An event id of zero or less means the citation belongs to no event, which is stored as NULL.
    if (row.event > 0) s.bind_int64(first, row.event);
    else s.bind_null(first);
    s.bind_int64(first + 1, row.owner);
    s.bind_int64(first + 2, row.n);
    s.bind_int64(first + 3, row.source);
    bind(s, first + 4, row.page);
    bind(s, first + 5, row.text);
    bind(s, first + 6, row.quay);
}

}  // namespace

FactWriter::FactWriter(Database& db)
    : db_(db),
      events_(std::make_unique<RowBatch<EventRow>>(db, sql::kInsertEvent, &bind_event)),
      names_(std::make_unique<RowBatch<NameRow>>(db, sql::kInsertName,
                                              [](Statement& s, int first, const NameRow& row) {
                                                  s.bind_int64(first, row.n);
                                                  s.bind_int64(first + 1, row.seq);
                                                  bind(s, first + 2, row.fio);
                                                  bind(s, first + 3, row.type);
                                                  bind(s, first + 4, row.lang);
                                              })),
      sources_(std::make_unique<RowBatch<SourceRow>>(db, sql::kInsertSource,
                                                  [](Statement& s, int first, const SourceRow& row) {
                                                      s.bind_int64(first, row.n);
                                                      bind(s, first + 1, row.title);
                                                      bind(s, first + 2, row.author);
                                                      bind(s, first + 3, row.publ);
                                                      bind(s, first + 4, row.text);
                                                      bind(s, first + 5, row.notes);
                                                  })),
      citations_(std::make_unique<RowBatch<CitationRow>>(db, sql::kInsertCitation, &bind_citation)) {}

// Defined where row_batch.h has made RowBatch a complete type, which unique_ptr needs to delete
// the batches.
FactWriter::~FactWriter() = default;

void FactWriter::event(EventRow row) { events_->add(std::move(row)); }

void FactWriter::name(qint32 n, int seq, const QString& fio, const QString& type, const QString& lang) {
    names_->add(NameRow{n, seq, fio, type, lang});
}

void FactWriter::source(qint32 n, const QString& title, const QString& author, const QString& publ,
                        const QString& text, const QString& notes) {
    sources_->add(SourceRow{n, title, author, publ, text, notes});
}

void FactWriter::citation(CitationRow row) { citations_->add(std::move(row)); }

// The running number met_ records the order of arrival, which both sorts in finish() rely on.
void FactWriter::child(qint32 fam, qint32 n, const QString& pedi, bool from_family) {
    links_.push_back(Link{fam, n, pedi_index(pedi), from_family, met_++});
}

void FactWriter::hand_over_to(WriteBehind* behind) {
    events_->hand_over_to(behind);
    names_->hand_over_to(behind);
    sources_->hand_over_to(behind);
    citations_->hand_over_to(behind);
}

// Child links stay in memory here, since their places are not settled before finish().
void FactWriter::flush() {
    events_->flush();
    names_->flush();
    sources_->flush();
    citations_->flush();
}

void FactWriter::finish() {
    flush();
    // The links of one child to one family come together, in the order met,
    // and merge into one: the first PEDI given, and the place a CHIL line
    // gives in the family wherever the child's own FAMC line stood. Sorting
    // once is cheaper than a hash of every link while the file is read.
    std::sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) {
        if (a.fam != b.fam) return a.fam < b.fam;
        if (a.n != b.n) return a.n < b.n;
        return a.order < b.order;
    });
    // Compacts in place: `kept` never passes `i`, so no link is overwritten before it is read.
    size_t kept = 0;
    for (size_t i = 0; i < links_.size(); ++i) {
        const Link& met = links_[i];
        if (kept > 0 && links_[kept - 1].fam == met.fam && links_[kept - 1].n == met.n) {
            Link& link = links_[kept - 1];
            // Index 0 also covers an unrecognised PEDI, so a later recognised one still fills the
            // gap.
            if (link.pedi == 0) link.pedi = met.pedi;
            // Only the first CHIL link sets the place: a FAMC link met as 2 and a CHIL link met as
            // 9 merge into one with order 9, and a repeated CHIL changes nothing.
            if (met.from_family && !link.from_family) {
                link.from_family = true;
                link.order = met.order;
            }
            continue;
        }
        links_[kept++] = met;
    }
    links_.resize(kept);
    // Within a family, children named by CHIL lines come first, then those known only from their
    // own FAMC: a FAMC link of order 1 follows a CHIL link of order 5.
    std::stable_sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) {
        if (a.fam != b.fam) return a.fam < b.fam;
        if (a.from_family != b.from_family) return a.from_family;
        return a.order < b.order;
    });
    RowBatch<ChildRow> children(db_, sql::kInsertChild, [](Statement& s, int first, const ChildRow& row) {
        s.bind_int64(first, row.fam);
        s.bind_int64(first + 1, row.n);
        if (row.pedi) s.bind_text(first + 2, QStringView(kPedi[row.pedi]));
        else s.bind_null(first + 2);
        s.bind_int64(first + 3, row.seq);
    });
    qint32 fam = 0;
    int seq = 0;
    for (size_t i = 0; i < links_.size(); ++i) {
        const Link& link = links_[i];
        // Numbering restarts at 1 with each family, which works because the sort keeps families
        // together: families 7, 7, 9 give 1, 2, 1.
        seq = i > 0 && link.fam == fam ? seq + 1 : 1;
        fam = link.fam;
        children.add(ChildRow{link.fam, link.n, link.pedi, seq});
    }
    children.flush();
    // Emptied so that another finish() does not write the same children again.
    links_ = {};
}
