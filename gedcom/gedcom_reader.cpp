#include "gedcom/gedcom_reader.h"

#include "app/errors.h"
#include "app/form1_unit.h"
#include "gedcom/dates.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/id_map.h"
#include "gedcom/messages.h"
#include "gedcom/row_writer.h"
#include "gedcom/split_name.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

GedcomReader::GedcomReader(Form1Unit& unit, GedcomInput& input, const IdMap& ids, RowWriter& writer)
    : unit_(unit), input_(input), ids_(ids), writer_(writer) {}

bool GedcomReader::read_line() {
    has_line_ = input_.read_line(unit_.cur_line);
    return has_line_;
}

bool GedcomReader::begins_with(char16_t c) const {
    return !unit_.cur_line.isEmpty() && unit_.cur_line.front() == c;
}

QStringView GedcomReader::tag() const { return QStringView(unit_.cur_line).mid(2, 4); }

QString GedcomReader::value() const { return unit_.cur_line.size() > 7 ? unit_.cur_line.mid(7) : QString(); }

// FAMC, HUSB and WIFE lines whose value is no pointer ("2 HUSB" above an AGE
// line) name nobody; they write nothing.
qint32 GedcomReader::reference(int set) const {
    IdMap::Set kind;
    if (!IdMap::is_reference(unit_.cur_line, &kind)) return 0;
    return ids_.reference_number(static_cast<IdMap::Set>(set), IdMap::reference_id(unit_.cur_line));
}

void GedcomReader::read_header() {
    unit_.ged_source = 0;
    read_line();
    read_line();
    // A record right after the header line is no header line: it is read.
    if (begins_with(u'0')) return;
    // The header's NAME line names the program that wrote the file; the search
    // stops at the header's end so that no record is passed over.
    while (read_line() && !begins_with(u'0')) {
        if (tag() != u"NAME") continue;
        const QString name = value();
        if (name == QLatin1String("Agelong Tree")) unit_.ged_source = 1;
        else if (name == QLatin1String("gwb2ged")) unit_.ged_source = 2;
        return;
    }
}

void GedcomReader::read_records() {
    while (has_line_) {
        if (!begins_with(u'0')) {
            read_line();
            continue;
        }
        if (input_.at_end()) break;  // the very last line starts no record
        // Between records nothing is half read: the place to stop when asked.
        unit_.ui.show_progress(input_.position(), input_.size());
        if (unit_.ui.cancel_requested()) throw Cancelled(gedcom_text::import_cancelled());
        load_record();
    }
}

void GedcomReader::load_record() {
    if (QStringView(unit_.cur_line).mid(2, 2) == u"@I") read_individual();
    const QStringView type = QStringView(unit_.cur_line).mid(2, 2);
    // Persons changed: whoever reads the table next gets a fresh snapshot.
    unit_.dm.tbl1.close();
    unit_.dm.tbl1.open();
    if (type == u"@F" && has_line_ && !input_.at_end()) read_family();
    else if (type != u"@I") read_line();
}

void GedcomReader::read_individual() {
    unit_.ui.set_status(gedcom_text::status_individual() + unit_.last_individual_number);
    PersonRow row;
    row.n = ids_.header_number(IdMap::Persons, IdMap::header_id(unit_.cur_line), input_.line_number());
    unit_.last_individual_number = QString::number(*row.n);
    // Agelong Tree writes one line of its own before the name; that line is
    // skipped, unless the record has no lines at all and the next record's
    // header stands there, which must not be swallowed.
    read_line();
    if (unit_.ged_source == 1 && !begins_with(u'0')) read_line();
    if (tag() == u"NAME") {
        const NameParts name = split_name(unit_.cur_line, unit_.ged_source);
        row.set(PersonRow::FIO, name.fio());
        if (const auto f1 = name.f1()) row.set(PersonRow::F1, *f1);
        if (const auto f2 = name.f2()) row.set(PersonRow::F2, *f2);
        read_line();
    }
    note_.clear();
    // Each pass handles the current line; a step that read further lines
    // leaves the last of them to the steps after it.
    while (has_line_ && !begins_with(u'0')) {
        unit_.ui.process_messages();
        bool pending = false;
        if (tag() == u"SEX ") {
            const QChar sex = unit_.cur_line.size() > 6 ? unit_.cur_line[6] : QChar();
            if (sex == u'M') row.sex = 0;
            else if (sex == u'F') row.sex = 1;
        }
        if (tag() == u"BIRT") read_birth(row);
        if (tag() == u"OCCU") row.set(PersonRow::OCCU, value());
        if (tag() == u"FAMC") {
            if (const qint32 famc = reference(IdMap::Families)) row.famc = famc;
        }
        if (tag() == u"RESI") {
            read_line();
            if (tag() == u"PLAC") row.set(PersonRow::PLACE, value());
        }
        if (tag() == u"DEAT") {
            read_line();
            row.set(PersonRow::DD, tag() == u"DATE" ? value() : QStringLiteral("?"));
            if (tag() == u"BIRT") pending = true;
        }
        if (tag() == u"NOTE") {
            read_note(row);
            pending = true;
        }
        if (!begins_with(u'0') && !pending && has_line_) read_line();
    }
    writer_.insert(row);
}

void GedcomReader::read_birth(PersonRow& row) {
    QString raw = QStringLiteral("?");
    do {
        read_line();
        if (tag() == u"DATE") {
            raw = value();
            if (!raw.isEmpty())
                if (const auto date = read_sort_date(dates2(raw))) row.dr2 = *date;
        }
        if (tag() == u"PLAC") row.set(PersonRow::PLACE_R, value());
    } while (begins_with(u'2') && has_line_);
    row.set(PersonRow::DR, raw);
}

void GedcomReader::read_note(PersonRow& row) {
    note_ += kCrLf + value();
    for (;;) {
        read_line();
        const QStringView t = tag();
        if (t == u"CONC") note_ += value();
        else if (t == u"CONT" || t == u"NOTE") note_ += kCrLf + value();
        else break;
    }
    row.set(PersonRow::NOTES, note_);
}

void GedcomReader::read_family() {
    FamilyRow row;
    row.n = ids_.header_number(IdMap::Families, IdMap::header_id(unit_.cur_line), input_.line_number());
    read_line();
    while (has_line_ && !begins_with(u'0')) {
        unit_.ui.process_messages();
        const bool husb = tag() == u"HUSB";
        const bool wife = tag() == u"WIFE";
        if (husb || wife) {
            if (const qint32 n = reference(IdMap::Persons)) (husb ? row.husb : row.wife) = n;
            ++unit_.person_count;
            unit_.ui.set_status(gedcom_text::status_families() + QString::number(unit_.person_count));
        }
        read_line();
    }
    writer_.insert(row);
}
