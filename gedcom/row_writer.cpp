/*
 * Turns person and family rows into statement parameters and queues them in one batch per table.
 * The two batches fill and empty separately, so the order of inserts between the tables is not
 * kept. Rows of a part-filled batch go out only through flush(); the destructor writes nothing.
 */
#include "gedcom/row_writer.h"

#include "base/dates.h"
#include "gedcom/row_batch.h"
#include "store/database.h"
#include "store/statements.h"

namespace {

// An unset number gets the column's default, 0; N is always set.
void bind_number(Statement& stmt, int index, const std::optional<qint32>& value) {
    stmt.bind_int64(index, value.value_or(0));
}

// The enum order is the parameter order, so it must match the INSERT's columns: with `first` 14,
// SEX (4) is bound at 18.
void bind_person(Statement& stmt, int first, const PersonRow& row) {
    for (int f = 0; f < PersonRow::kFieldCount; ++f) {
        const int index = first + f;
        if (f == PersonRow::N) bind_number(stmt, index, row.n);
        else if (f == PersonRow::SEX) bind_number(stmt, index, row.sex);
        else if (f == PersonRow::FAMC) bind_number(stmt, index, row.famc);
        else if (f == PersonRow::DR2) row.dr2 ? stmt.bind_text(index, iso_date(*row.dr2)) : stmt.bind_null(index);
        else if (row.text[f]) stmt.bind_text(index, *row.text[f]);  // an empty text stays a text
        else stmt.bind_null(index);
    }
}

void bind_family(Statement& stmt, int first, const FamilyRow& row) {
    bind_number(stmt, first, row.n);
    bind_number(stmt, first + 1, row.husb);
    bind_number(stmt, first + 2, row.wife);
}

}  // namespace

RowWriter::RowWriter(Database& db)
    : persons_(std::make_unique<RowBatch<PersonRow>>(db, sql::kInsertPerson, &bind_person)),
      familys_(std::make_unique<RowBatch<FamilyRow>>(db, sql::kInsertFamily, &bind_family)) {}

// Defined here because deleting the batches needs the complete RowBatch, which the header only
// declares.
RowWriter::~RowWriter() = default;

void RowWriter::hand_over_to(WriteBehind* behind) {
    persons_->hand_over_to(behind);
    familys_->hand_over_to(behind);
}

void RowWriter::insert(PersonRow row) { persons_->add(std::move(row)); }

void RowWriter::insert(FamilyRow row) { familys_->add(row); }

void RowWriter::flush() {
    persons_->flush();
    familys_->flush();
}
