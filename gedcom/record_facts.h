#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <vector>

class FactWriter;
class IdMap;

// Pointers to records the file does not hold: how many, and the line of the
// first one.
struct DanglingLinks {
    qint64 count = 0;
    qint64 first_line = 0;
    void add(qint64 line) {
        if (count++ == 0) first_line = line;
    }
};

// Reads the facts of one record beyond what Persons and Familys hold: every
// event (a level-1 group whose tag names an event or attribute, or any other
// group with a level-2 DATE or PLAC line), every NAME, the links between
// families and children, the citations of sources, and the SOUR records
// themselves. Takes the lines after the record's level-0 line (canonical
// columns) with their line numbers in the file.
class RecordFacts {
public:
    // `ids`, `writer` and `ged_source` (the header's program, as names are
    // split by it) must stay alive while the reader is used.
    RecordFacts(const IdMap& ids, FactWriter& writer, const int& ged_source);

    // An individual numbered `n`; `fio_name` is the index of the NAME line
    // whose name Persons.FIO holds (-1: none) and `fio` that name as split for
    // FIO, so that it is not split a second time.
    void individual(qint32 n, const std::vector<QString>& lines, const std::vector<qint64>& line_nos,
                    qsizetype count, qsizetype fio_name, const QString& fio);
    void family(qint32 n, const std::vector<QString>& lines, const std::vector<qint64>& line_nos, qsizetype count);
    void source(qint32 n, const std::vector<QString>& lines, qsizetype count);

    const DanglingLinks& dangling() const { return dangling_; }

    // The sort date of a DATE value: the day it names, if a single one, and
    // that day as DATE2 stores it ("YYYY-MM-DD", empty without a day).
    // Remembered by value, for the person's birth date and its event alike.
    struct SortDate {
        std::optional<QDate> date;
        QString iso;
    };
    const SortDate& sort_date(const QString& value);

private:
    struct Line {
        int level;
        QStringView tag;
        QStringView value;
    };
    void parse(const std::vector<QString>& lines, qsizetype count);
    qsizetype group_end(qsizetype i) const;
    qsizetype find(qsizetype from, qsizetype end, int level, QStringView tag) const;
    QString text_at(qsizetype i) const;
    QString notes_in(qsizetype from, qsizetype end, int level) const;
    QString note_text(qsizetype i) const;
    qint32 link(int set, qsizetype i);
    bool is_event(qsizetype i, qsizetype end, int owner) const;
    void event(int owner, qint32 n, qsizetype i, qsizetype end);
    void citations(int owner, qint32 n, qint64 event, qsizetype from, qsizetype end);
    QString name_line(const std::vector<QString>& lines, qsizetype k) const;
    void names(qint32 n, const std::vector<QString>& lines, qsizetype count, qsizetype fio_name,
               const QString& fio);

    const IdMap& ids_;
    FactWriter& writer_;
    const int& ged_source_;
    qint64 next_event_ = 1;
    DanglingLinks dangling_;
    std::vector<Line> parsed_;             // the record's lines, kept from record to record
    // DATE2 of each DATE value met so far: trees repeat the same dates (a year,
    // "ABT 1850") many times, and the sort date is a pure function of the value.
    QHash<QString, SortDate> date2_;
    const std::vector<qint64>* line_nos_ = nullptr;
};
