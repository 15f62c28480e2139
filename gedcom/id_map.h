#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class GedcomInput;

// Numbers (`N`) of the persons and families of one file, decided before any
// row is written so that every reference maps to the number of the record it
// names. Persons and families are two separate sets of ids.
//
// The id of a record header "0 @I12@ INDI" is the text between "@I" and the
// next "@" ("12"); the id of a reference "1 FAMC @F3@" is the text from
// column 10 to the next "@" ("3"); without a closing "@" the text runs to the
// end of the line. References are the lines tagged FAMC (families) or HUSB,
// WIFE (persons) whose value begins with "@".
//
// An id that is a decimal number from 1 to 2147483647 keeps that number
// unless an earlier id text of its set already took it ("0012" after "12").
// Every other id, and every header that repeats the id of an earlier header
// of its set, gets a fresh number, in the order it first appears in the file,
// counting up from one above the largest number the file's own ids take.
class IdMap {
public:
    enum Set { Persons = 0, Families = 1 };

    // Reads every line of `input` once and rewinds it. The first line (the
    // file's header) and a level-0 last line start no record and are skipped.
    void scan(GedcomInput& input);

    // Number of the record whose header stands at `line_no` with id `id`.
    // An id the scan has not met (never for lines the scan reads) maps to 0.
    qint32 header_number(Set set, QStringView id, qint64 line_no) const;
    // Number a reference to `id` stands for.
    qint32 reference_number(Set set, QStringView id) const;

    // Ids whose header appears more than once, each with its header lines:
    // "@I5@ — строки 10, 250". Empty when every header id is unique.
    QStringList duplicates() const;

    // The id texts of header and reference lines (canonical columns), as
    // views into `line`.
    static QStringView header_id(const QString& line);
    static QStringView reference_id(const QString& line);
    // True for a canonical line tagged FAMC, HUSB or WIFE with a pointer value.
    static bool is_reference(const QString& line, Set* set);

private:
    // What the scan learnt about one number n of a set. Most files number
    // their records "1", "2", ... so ids written as plain decimal numbers
    // (no leading zero) are kept here by number, without hashing their text.
    struct Entry {
        qint64 first_header = 0;  // line of the first header of the id text "n"
        quint8 flags = 0;
    };
    enum : quint8 {
        kTaken = 1,        // n is the number of some id
        kPlainSeen = 2,    // the id text "n" was met
        kPlainFresh = 4,   // ... and got a fresh number (kept in `other`)
        kPlainHeader = 8,  // ... and a header with it was met
    };

    // Entries by number: a vector for the numbers up to a bound that grows
    // with the count of entries (so that a few huge ids cost no memory), a
    // hash for the numbers above it.
    class Table {
    public:
        const Entry* find(qint32 n) const;
        Entry& at(qint32 n);

    private:
        std::vector<Entry> dense_;
        QHash<qint32, Entry> sparse_;
        qsizetype count_ = 0;
    };

    struct Ids {
        Table table;
        QHash<QString, qint32> other;                    // numbers of the remaining id texts
        QHash<QString, qint64> other_first_header;       // their first header lines
        QHash<qint64, qint32> repeated;                  // header line -> number
        std::vector<std::pair<QString, QList<qint64>>> repeated_ids;  // id -> all its header lines
        QHash<QString, size_t> repeated_index;           // id -> its place in repeated_ids
        qint32 max_number = 0;
        qint64 next_fresh = 1;
    };
    struct Pending;
    void meet(int set, QStringView id, qint64 header_line, std::vector<Pending>& pending);
    void note_repeat(Ids& ids, const QString& id, qint64 first_line, qint64 header_line);
    qint32 fresh(Ids& ids);
    Ids sets_[2];
};
