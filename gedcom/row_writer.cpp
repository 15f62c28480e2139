#include "gedcom/row_writer.h"

#include "base/dates.h"
#include "gedcom/write_behind.h"
#include "store/database.h"
#include "store/insert_sql.h"

#include <QStringList>

namespace {

// Rows held back before they are handed over to the writing thread.
constexpr size_t kHeldRows = 32;

constexpr const char* kPersonFields[PersonRow::kFieldCount] = {
    "N", "FIO", "F1", "F2", "SEX", "DR", "DR2", "PLACE_R", "PLACE", "OCCU", "FAMC", "DD", "NOTES"};

}  // namespace

RowWriter::RowWriter(Database& db) : db_(db) {}
RowWriter::~RowWriter() = default;

void RowWriter::insert(PersonRow row) {
    if (!behind_) return write(row);
    held_persons_.push_back(std::move(row));
    if (held_persons_.size() == kHeldRows) hand_over_persons();
}

void RowWriter::insert(FamilyRow row) {
    if (!behind_) return write(row);
    held_familys_.push_back(row);
    if (held_familys_.size() == kHeldRows) hand_over_familys();
}

void RowWriter::flush() {
    if (!held_persons_.empty()) hand_over_persons();
    if (!held_familys_.empty()) hand_over_familys();
}

void RowWriter::hand_over_persons() {
    behind_->post([this, rows = std::move(held_persons_)] {
        for (const PersonRow& row : rows) write(row);
    });
    held_persons_ = {};
    held_persons_.reserve(kHeldRows);
}

void RowWriter::hand_over_familys() {
    behind_->post([this, rows = std::move(held_familys_)] {
        for (const FamilyRow& row : rows) write(row);
    });
    held_familys_ = {};
    held_familys_.reserve(kHeldRows);
}

Statement& RowWriter::statement(const char* table, unsigned mask, const char* const* names, int count) {
    auto& cache = QLatin1String(table) == QLatin1String("Persons") ? persons_ : familys_;
    auto& slot = cache[mask];
    if (!slot) {
        QStringList fields, marks;
        for (int i = 0; i < count; ++i) {
            if (!(mask & (1u << i))) continue;
            fields << QString::fromLatin1(names[i]);
            marks << QStringLiteral("?");
        }
        slot = db_.prepare(insert_sql(QLatin1String(table), fields, marks));
    }
    return *slot;
}

// A row is bound field by field, straight from the reader's values; its
// statement is found by its set of fields, all of which it binds, so the
// statement is only rewound between rows. Short texts are bound from the
// statement's own buffers: a row costs no allocation.
void RowWriter::write(const PersonRow& row) {
    unsigned mask = 0;
    for (int f = 0; f < PersonRow::kFieldCount; ++f) {
        const bool set = f == PersonRow::N     ? row.n.has_value()
                         : f == PersonRow::SEX  ? row.sex.has_value()
                         : f == PersonRow::FAMC ? row.famc.has_value()
                         : f == PersonRow::DR2  ? row.dr2.has_value()
                                                : row.text[f].has_value();
        if (set) mask |= 1u << f;
    }
    Statement& stmt = statement("Persons", mask, kPersonFields, PersonRow::kFieldCount);
    int index = 0;
    for (int f = 0; f < PersonRow::kFieldCount; ++f) {
        if (!(mask & (1u << f))) continue;
        ++index;
        if (f == PersonRow::N) stmt.bind_int64(index, *row.n);
        else if (f == PersonRow::SEX) stmt.bind_int64(index, *row.sex);
        else if (f == PersonRow::FAMC) stmt.bind_int64(index, *row.famc);
        else if (f == PersonRow::DR2) stmt.bind_text(index, iso_date(*row.dr2));
        else stmt.bind_text(index, *row.text[f]);
    }
    stmt.run();
    stmt.rewind();
}

void RowWriter::write(const FamilyRow& row) {
    static constexpr const char* kNames[] = {"N", "HUSB", "WIFE"};
    const std::optional<qint32>* fields[] = {&row.n, &row.husb, &row.wife};
    unsigned mask = 0;
    for (unsigned f = 0; f < 3; ++f)
        if (*fields[f]) mask |= 1u << f;
    Statement& stmt = statement("Familys", mask, kNames, 3);
    int index = 0;
    for (unsigned f = 0; f < 3; ++f)
        if (*fields[f]) stmt.bind_int64(++index, **fields[f]);
    stmt.run();
    stmt.rewind();
}
