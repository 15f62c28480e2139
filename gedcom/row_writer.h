#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Database;
class Statement;
class WriteBehind;

// One new row of Persons as the reader builds it: a field that stays unset is
// not written, so it keeps the table's default (NULL, or 0 for SEX and FAMC).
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

// Appends rows to Persons and Familys through statements prepared once per
// set of written fields. DR2 is stored as ISO text "YYYY-MM-DD". Every failure
// throws DatabaseError.
//
// Given a WriteBehind, rows are held back and handed over to it a few dozen
// at a time, in the order they came; flush() hands over the rest.
class RowWriter {
public:
    explicit RowWriter(Database& db);
    ~RowWriter();
    // From now on rows go to `behind`, which must be stopped before this
    // writer is destroyed.
    void hand_over_to(WriteBehind* behind) { behind_ = behind; }
    void insert(PersonRow row);
    void insert(FamilyRow row);
    void flush();

private:
    void write(const PersonRow& row);
    void write(const FamilyRow& row);
    void hand_over_persons();
    void hand_over_familys();
    // The insert statement for the fields of `names` whose bits are set in `mask`.
    Statement& statement(const char* table, unsigned mask, const char* const* names, int count);
    Database& db_;
    WriteBehind* behind_ = nullptr;
    std::unordered_map<unsigned, std::unique_ptr<Statement>> persons_, familys_;
    std::vector<PersonRow> held_persons_;
    std::vector<FamilyRow> held_familys_;
};
