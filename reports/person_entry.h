#pragma once

#include "reports/entry_details.h"

#include <QString>
#include <optional>
#include <QVariant>

class EntryDetails;
class FamilyLinks;
struct ReportContext;
class RegisterCodes;

// The entry paragraph of one person: the person at the current row of `tbl1`,
// written into the unit's report document. Callers set `report_kind`,
// `person_count` and, in a register, the entry's code (`cur_code`) first;
// `tbl1` and `tbl2` must be open.
//
// In a register (kinds 2 and 5) with `nado_kod` the entry records the row's
// code and may extend `cur_code`: in the register's RegisterCodes, or else in
// N2 at once, inside the caller's transaction. The parents clause runs its statements on `qry3` and `qry1`
// and closes them again; the children clause uses statements of its own,
// prepared once, so neither `qry3` nor the current row of `tbl2` is changed
// by it. A failure of the database throws DatabaseError before the paragraph
// is written.
class PersonEntry {
public:
    // With `links`, the children clause reads the families and children from
    // them instead of the database (the same answers, for long walks). In a
    // register the codes are kept in `codes` instead of N2 until the register
    // stores them. `cur_code` is the register's code of the entry, which
    // the entry may extend (a person written again); it must outlive the
    // entry. Without it the code is empty. With `details` (when it is on)
    // the entry gains the report's details: events, marriages, notes, and
    // hides a living person; it must outlive the entry.
    explicit PersonEntry(ReportContext& unit, const FamilyLinks* links = nullptr,
                         RegisterCodes* codes = nullptr, QString* cur_code = nullptr,
                         EntryDetails* details = nullptr)
        : u_(unit), links_(links), codes_(codes), cur_code_(cur_code),
          details_(details && details->on() ? details : nullptr) {}

    void print_one_1();          // the entry without parents
    void print_one_2();          // the entry with the parents clause
    QString poisk_detey();       // the children clause, possibly empty

private:
    void write_entry(bool with_parents);
    QString numbered_name(const QString& name, const QString& n);
    void record_code(const QString& n);
    QString life_dates();
    QString clauses();
    EntryDetails::Shown shown_by_row();
    std::optional<QString> row_text(const char* field);
    QString parents_clause();
    QString parent_name(const QVariant& person_no);
    // A text from the data as the entry writes it: escaped in the wiki form.
    QString data(const QString& text) const;
    ReportContext& u_;
    const FamilyLinks* links_;
    RegisterCodes* codes_;
    QString& code() { return cur_code_ ? *cur_code_ : no_code_; }
    QString* cur_code_;
    EntryDetails* details_;
    // With details on, what the entry shows of its row is read once, here,
    // for the details, the plain clauses and the index alike.
    std::optional<EntryDetails::Shown> shown_;
    QString no_code_;   // the code of an entry outside a register: empty
};
