#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class Database;
class Statement;
class WriteBehind;
template <class Row>
class RowBatch;

// One row of Events; an empty text is written as NULL.
struct EventRow {
    qint64 id = 0;
    int owner = 0;  // 0 a person, 1 a family
    qint32 n = 0;
    QString tag, type, val, date, date2, place, age, cause, notes;
};

// One row of Citations; `event` 0 stands for NULL (the citation belongs to
// the person or family itself), `source` 0 for a citation written as text.
struct CitationRow {
    qint64 event = 0;
    int owner = 0;
    qint32 n = 0;
    qint32 source = 0;
    QString page, text, quay;
};

// Writes the facts beyond Persons and Familys: events, names, sources and
// citations as they are read, the links between families and children once
// the whole file is read (a link may be written twice, by the child's FAMC
// and by the family's CHIL, in either order). Every failure throws
// DatabaseError.
//
// Given a WriteBehind, the rows are handed over to it, a few dozen at a time,
// instead of written at once.
class FactWriter {
public:
    explicit FactWriter(Database& db);
    ~FactWriter();
    // From now on rows go to `behind`, which must be stopped before this
    // writer is destroyed.
    void hand_over_to(WriteBehind* behind);

    void event(EventRow row);
    void name(qint32 n, int seq, const QString& fio, const QString& type, const QString& lang);
    void source(qint32 n, const QString& title, const QString& author, const QString& publ, const QString& text,
                const QString& notes);
    void citation(CitationRow row);
    // A link of child `n` to family `fam`. The family's own CHIL lines give
    // the children's order; links only a FAMC line gives follow them in file
    // order. A link met again keeps its first PEDI unless that was empty.
    void child(qint32 fam, qint32 n, const QString& pedi, bool from_family);
    // Hands over the rows still held back.
    void flush();
    // Writes the links to Children; the caller has the connection back (the
    // WriteBehind has finished).
    void finish();

private:
    struct NameRow {
        qint32 n;
        int seq;
        QString fio, type, lang;
    };
    struct SourceRow {
        qint32 n;
        QString title, author, publ, text, notes;
    };
    struct ChildRow {
        qint32 fam, n;
        quint8 pedi;  // index into kPedi
        int seq;
    };
    struct Link {
        qint32 fam, n;
        quint8 pedi;  // index into kPedi
        bool from_family;
        qint64 order;
    };
    Database& db_;
    std::unique_ptr<RowBatch<EventRow>> events_;
    std::unique_ptr<RowBatch<NameRow>> names_;
    std::unique_ptr<RowBatch<SourceRow>> sources_;
    std::unique_ptr<RowBatch<CitationRow>> citations_;
    std::vector<Link> links_;  // every link as met; the same link met twice is merged by finish()
    qint64 met_ = 0;
};
