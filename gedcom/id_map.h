#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include "gedcom/note_records.h"

#include <optional>
#include <vector>

class GedcomInput;

// Numbers (`N`) of the persons and families of one file, decided before any
// row is written so that every reference maps to the number of the record it
// names. Persons and families are two separate sets of ids.
//
// Records are told by their tag: "0 @id@ INDI" is a person, "0 @id@ FAM" a
// family, whatever letters the id has. The id of a record header is the text
// between its two "@" ("I12"); the id of a reference "1 FAMC @F3@" is the
// text from column 9 to the next "@" ("F3"); without a closing "@" the text
// runs to the end of the line. References are the lines tagged FAMC
// (families), HUSB, WIFE (persons) or SOUR (sources, at any level) whose value
// begins with "@"; "@VOID@" (a pointer that says "no record") is none.
// Sources ("0 @id@ SOUR") are a third set, numbered by the same rules.
//
// An id made of ASCII letters followed by ASCII digits whose value is 1 to
// 2147483647 keeps that number ("I12", "P12", "12", "IND0012" all stand for
// 12) unless an earlier id text of its set already took it ("I0012" after
// "I12", "P12" after "I12"). Every other id, and every header that repeats
// the id of an earlier header of its set, gets a fresh number, in the order
// it first appears in the file, counting up from one above the largest number
// the file's own ids take.
class IdMap {
public:
    enum Set { Persons = 0, Families = 1, Sources = 2 };

    // Reads every line of `input` once and rewinds it. A level-0 last line
    // starts no record. The texts of the file's NOTE records are kept too.
    void scan(GedcomInput& input);
    // The NOTE records the scan met.
    const NoteRecords& notes() const { return notes_; }

    // Number of the record whose header stands at `line_no` with id `id`.
    // An id the scan has not met (never for lines the scan reads) maps to 0.
    qint32 header_number(Set set, QStringView id, qint64 line_no) const;
    // Number a reference to `id` stands for.
    qint32 reference_number(Set set, QStringView id) const;

    // True when the file holds a record of `set` with the id `id`.
    bool has_record(Set set, QStringView id) const;

    // Ids of persons and families whose header appears more than once, each with its header lines:
    // "@I5@ — строки 10, 250". Empty when every header id is unique.
    QStringList duplicates() const;

    // The id texts of header and reference lines (canonical columns), as
    // views into `line`.
    static QStringView header_id(const QString& line);
    static QStringView reference_id(const QString& line);
    // True for a canonical line tagged FAMC, HUSB, WIFE or SOUR with a pointer
    // value other than "@VOID@".
    static bool is_reference(const QString& line, Set* set);
    // The set of the record a level-0 line starts: "0 @id@ INDI" persons,
    // "0 @id@ FAM" families, "0 @id@ SOUR" sources, nullopt for any other line.
    static std::optional<Set> record_set(const QString& line);

private:
    // What the scan learnt about one number n of a set. Most files number
    // their records "I1", "I2", ... so ids written as letters and a plain
    // decimal number (no leading zero) are kept here by number, without
    // hashing their text; the first such text met for n owns the entry.
    struct Entry {
        qint64 first_header = 0;  // line of the first header of the plain text
        quint8 flags = 0;
        quint16 letters = 0;      // the plain text's letters, an index into `letters_`
    };
    enum : quint8 {
        kTaken = 1,        // n is the number of some id
        kPlainSeen = 2,    // a plain text for n (letters, then n) was met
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
    void meet_other(Ids& ids, QStringView id, qint32 number, qint64 header_line, std::vector<Pending>& pending,
                    int set);
    // Index of a plain text's letters in `letters_`, added when new; -1 once
    // the table is full (such ids are then kept by their text).
    int letters_index(QStringView letters);
    int find_letters(QStringView letters) const;
    void note_repeat(Ids& ids, const QString& id, qint64 first_line, qint64 header_line);
    qint32 fresh(Ids& ids);
    Ids sets_[3];
    static constexpr size_t kMaxLetters = 65535;
    std::vector<QString> letters_;
    QHash<QString, int> letters_by_text_;
    NoteRecords notes_;
};
