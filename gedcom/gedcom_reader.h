#pragma once

#include <QString>
#include <QStringView>
#include <vector>

struct ImportContext;
class GedcomInput;
class IdMap;
class RowWriter;
class FactWriter;
struct PersonRow;
#include "gedcom/record_facts.h"


// Reads the records of one GEDCOM file into Persons and Familys. Its own
// state: `cur_line` (the line read last), `ged_source` (the program that
// wrote the file) and `last_individual_number`; of the unit's it counts
// `person_count` and reaches the user; `input` gives the lines.
//
// Lines are taken in fixed columns: a line's level is its first character
// when that is a digit followed by a blank, its tag is columns 3-6 (a
// three-letter tag with its blank, "SEX "), its value runs from column 8 to
// the end of the line. A line inside a record that has no level number at all
// (a raw line break some exporters write into a value) continues the line
// before it after CR LF, as a CONT line would. A value Persons stores (the
// name, the birth place, the residence, the occupation) takes its CONC and
// CONT lines with it, as in the tables of facts. A family's second HUSB (or
// WIFE) line, a marriage of two men (or two women), fills the free WIFE (or
// HUSB) field. The other facts of each record
// (events, names, links, citations, sources) go to `facts`. The file behaves as if a level-0 line
// followed its last line: a record's last line is handled even when the file
// ends right after it, and a level-0 line that is the file's very last line
// starts no record.
class GedcomReader {
public:
    // `ids` has scanned `input` (numbers and NOTE records); it must stay
    // alive while the reader is used.
    GedcomReader(ImportContext& unit, GedcomInput& input, const IdMap& ids, RowWriter& writer, FactWriter& facts);

    // A file whose first line is "0 HEAD" has a header: the next line is
    // skipped, then the header's NAME line is looked for up to the first
    // level-0 line and sets `ged_source`: 1 "Agelong Tree", 2 "gwb2ged", else
    // 0. In a file without one the first line begins the first record.
    void read_header();
    // Hands every level-0 line to `load_record` until the file is read.
    void read_records();
    // Reads the record whose level-0 header is `cur_line`: an individual
    // ("0 @id@ INDI", with a family record directly after it), a family
    // ("0 @id@ FAM"), a source ("0 @id@ SOUR"), or passes over any other. Leaves in `cur_line` the first
    // line it has not handled.
    void load_record();

    // Pointers met to records the file does not hold.
    const DanglingLinks& dangling() const { return facts_.dangling(); }
    // The program that wrote the file, from the header: 1 "Agelong Tree", 2
    // "gwb2ged", else 0.
    int ged_source() const { return ged_source_; }
    // The number of the individual read last, as the status line shows it.
    const QString& last_individual_number() const { return last_individual_number_; }

private:
    bool read_line();
    bool begins_with(char16_t c) const;
    QStringView tag() const;
    qint32 reference(int set, const QString& line) const;
    void read_individual();
    void read_family();
    void read_source();
    qsizetype read_record_lines();
    void read_facts(qsizetype count, PersonRow& row);
    bool add_note(QStringView value);
    QString continued_line(qsizetype i, qsizetype count) const;

    // Declared before `facts_`, which keeps a reference to it.
    int ged_source_ = 0;
    RecordFacts facts_;

    ImportContext& unit_;
    GedcomInput& input_;
    const IdMap& ids_;
    RowWriter& writer_;
    bool has_line_ = false;  // false once reading went past the last line
    QString cur_line_;
    QString last_individual_number_;
    // The lines of the individual being read; kept from record to record so
    // that each slot keeps its capacity and a line costs no allocation.
    std::vector<QString> lines_;
    std::vector<qint64> line_nos_;  // the file's line number of each of `lines_`
    qsizetype fio_name_ = -1;       // the NAME line whose name went into FIO
    QString fio_;                   // that name as split for FIO
    QString note_;
};
