#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class Database;
class Statement;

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
class FactWriter {
public:
    explicit FactWriter(Database& db);
    ~FactWriter();

    void event(const EventRow& row);
    void name(qint32 n, int seq, const QString& fio, const QString& type, const QString& lang);
    void source(qint32 n, const QString& title, const QString& author, const QString& publ, const QString& text,
                const QString& notes);
    void citation(const CitationRow& row);
    // A link of child `n` to family `fam`. The family's own CHIL lines give
    // the children's order; links only a FAMC line gives follow them in file
    // order. A link met again keeps its first PEDI unless that was empty.
    void child(qint32 fam, qint32 n, const QString& pedi, bool from_family);
    // Writes the links to Children.
    void finish();

private:
    struct Link {
        qint32 fam, n;
        quint8 pedi;  // index into kPedi
        bool from_family;
        qint64 order;
    };
    Database& db_;
    std::unique_ptr<Statement> events_, names_, sources_, citations_;
    std::vector<Link> links_;  // every link as met; the same link met twice is merged by finish()
    qint64 met_ = 0;
};
