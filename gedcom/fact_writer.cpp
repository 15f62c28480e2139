#include "gedcom/fact_writer.h"

#include "store/database.h"
#include "store/statements.h"

#include <algorithm>

namespace {

// The PEDI values Children keeps, in lower case; anything else is kept empty.
constexpr const char16_t* kPedi[] = {u"", u"birth", u"adopted", u"foster", u"sealed"};

quint8 pedi_index(const QString& pedi) {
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

void run(Statement& stmt) {
    stmt.run();
    stmt.rewind();
}

}  // namespace

FactWriter::FactWriter(Database& db)
    : db_(db),
      events_(db.prepare(QString::fromUtf8(sql::kInsertEvent))),
      names_(db.prepare(QString::fromUtf8(sql::kInsertName))),
      sources_(db.prepare(QString::fromUtf8(sql::kInsertSource))),
      citations_(db.prepare(QString::fromUtf8(sql::kInsertCitation))) {}

FactWriter::~FactWriter() = default;

void FactWriter::event(const EventRow& row) {
    Statement& s = *events_;
    s.bind_int64(1, row.id);
    s.bind_int64(2, row.owner);
    s.bind_int64(3, row.n);
    const QString* texts[] = {&row.tag,  &row.type, &row.val, &row.date, &row.date2,
                              &row.place, &row.age, &row.cause, &row.notes};
    int index = 4;
    for (const QString* t : texts) bind(s, index++, *t);
    run(s);
}

void FactWriter::name(qint32 n, int seq, const QString& fio, const QString& type, const QString& lang) {
    Statement& s = *names_;
    s.bind_int64(1, n);
    s.bind_int64(2, seq);
    bind(s, 3, fio);
    bind(s, 4, type);
    bind(s, 5, lang);
    run(s);
}

void FactWriter::source(qint32 n, const QString& title, const QString& author, const QString& publ,
                        const QString& text, const QString& notes) {
    Statement& s = *sources_;
    s.bind_int64(1, n);
    bind(s, 2, title);
    bind(s, 3, author);
    bind(s, 4, publ);
    bind(s, 5, text);
    bind(s, 6, notes);
    run(s);
}

void FactWriter::citation(const CitationRow& row) {
    Statement& s = *citations_;
    if (row.event > 0) s.bind_int64(1, row.event);
    else s.bind_null(1);
    s.bind_int64(2, row.owner);
    s.bind_int64(3, row.n);
    s.bind_int64(4, row.source);
    bind(s, 5, row.page);
    bind(s, 6, row.text);
    bind(s, 7, row.quay);
    run(s);
}

void FactWriter::child(qint32 fam, qint32 n, const QString& pedi, bool from_family) {
    links_.push_back(Link{fam, n, pedi_index(pedi), from_family, met_++});
}

void FactWriter::finish() {
    // The links of one child to one family come together, in the order met,
    // and merge into one: the first PEDI given, and the place a CHIL line
    // gives in the family wherever the child's own FAMC line stood. Sorting
    // once is cheaper than a hash of every link while the file is read.
    std::sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) {
        if (a.fam != b.fam) return a.fam < b.fam;
        if (a.n != b.n) return a.n < b.n;
        return a.order < b.order;
    });
    size_t kept = 0;
    for (size_t i = 0; i < links_.size(); ++i) {
        const Link& met = links_[i];
        if (kept > 0 && links_[kept - 1].fam == met.fam && links_[kept - 1].n == met.n) {
            Link& link = links_[kept - 1];
            if (link.pedi == 0) link.pedi = met.pedi;
            if (met.from_family && !link.from_family) {
                link.from_family = true;
                link.order = met.order;
            }
            continue;
        }
        links_[kept++] = met;
    }
    links_.resize(kept);
    std::stable_sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) {
        if (a.fam != b.fam) return a.fam < b.fam;
        if (a.from_family != b.from_family) return a.from_family;
        return a.order < b.order;
    });
    auto stmt = db_.prepare(QString::fromUtf8(sql::kInsertChild));
    qint32 fam = 0;
    int seq = 0;
    for (size_t i = 0; i < links_.size(); ++i) {
        const Link& link = links_[i];
        seq = i > 0 && link.fam == fam ? seq + 1 : 1;
        fam = link.fam;
        stmt->bind_int64(1, link.fam);
        stmt->bind_int64(2, link.n);
        if (link.pedi) stmt->bind_text(3, QStringView(kPedi[link.pedi]));
        else stmt->bind_null(3);
        stmt->bind_int64(4, seq);
        run(*stmt);
    }
    links_ = {};
}
