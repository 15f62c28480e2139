#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Statement;
class WriteBehind;
template <class Row>
class RowBatch;

// One new row of Persons as the reader builds it: a field that stays unset
// gets the table's default (NULL, or 0 for SEX and FAMC).
struct PersonRow {
    enum Field { N, FIO, F1, F2, SEX, DR, DR2, PLACE_R, PLACE, OCCU, FAMC, DD, NOTES, kFieldCount };
    std::array<std::optional<QString>, kFieldCount> text;  // text fields
    std::optional<qint32> n, sex, famc;
    std::optional<QDate> dr2;

    void set(Field f, const QString& value) { text[f] = value; }
};

// One new row of Familys.
struct FamilyRow {
    std::optional<qint32> n, husb, wife;
};

// Appends rows to Persons and Familys, several to an INSERT: every field is
// bound, an unset text as NULL and an unset SEX or FAMC as the table's
// default 0, so the rows are those an INSERT of the set fields alone would
// make. DR2 is stored as ISO text "YYYY-MM-DD". Rows are held back a few
// dozen at a time and written (or handed over to a WriteBehind) when enough
// have come; flush() writes the rest. Every failure throws DatabaseError.
class RowWriter {
public:
    explicit RowWriter(Database& db);
    ~RowWriter();
    // From now on rows go to `behind`, which must be stopped before this
    // writer is destroyed.
    void hand_over_to(WriteBehind* behind);
    void insert(PersonRow row);
    void insert(FamilyRow row);
    void flush();

private:
    std::unique_ptr<RowBatch<PersonRow>> persons_;
    std::unique_ptr<RowBatch<FamilyRow>> familys_;
};
