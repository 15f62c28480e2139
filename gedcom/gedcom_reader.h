#pragma once

#include <QString>
#include <QStringView>

class Form1Unit;
class GedcomInput;
class IdMap;
class RowWriter;
struct PersonRow;

// Reads the records of one GEDCOM file into Persons and Familys. Works on the
// unit's import state: `cur_line` (the line read last), `ged_source`,
// `person_count` and `last_individual_number`, and on `input` for the lines.
//
// Lines are taken in fixed columns: the tag is columns 3-6 (a three-letter tag
// with its blank, "SEX "), the value runs from column 8 to the end of the line.
// The file behaves as if a level-0 line followed its last line: a record's
// last line is handled even when the file ends right after it, and a level-0
// line that is the file's very last line starts no record.
class GedcomReader {
public:
    GedcomReader(Form1Unit& unit, GedcomInput& input, const IdMap& ids, RowWriter& writer);

    // Skips the file's header line (and the next line unless it is level 0),
    // then looks for the header's NAME line up to the first level-0 line and
    // sets `ged_source` from it: 1 "Agelong Tree", 2 "gwb2ged", else 0.
    void read_header();
    // Hands every level-0 line to `load_record` until the file is read.
    void read_records();
    // Reads the record whose level-0 header is `cur_line`: an individual (with
    // a family record directly after it), a family, or passes over any other.
    // Leaves in `cur_line` the first line it has not handled.
    void load_record();

private:
    bool read_line();
    bool begins_with(char16_t c) const;
    QStringView tag() const;
    QString value() const;
    void read_individual();
    void read_family();
    void read_birth(PersonRow& row);
    void read_note(PersonRow& row);
    qint32 reference(int set) const;

    Form1Unit& unit_;
    GedcomInput& input_;
    const IdMap& ids_;
    RowWriter& writer_;
    bool has_line_ = false;  // false once reading went past the last line
    QString note_;
};
