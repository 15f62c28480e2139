#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

class Database;
class Statement;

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
class RowWriter {
public:
    explicit RowWriter(Database& db);
    ~RowWriter();
    void insert(const PersonRow& row);
    void insert(const FamilyRow& row);

private:
    // The insert statement for the fields of `names` whose bits are set in `mask`.
    Statement& statement(const char* table, unsigned mask, const char* const* names, int count);
    Database& db_;
    std::unordered_map<unsigned, std::unique_ptr<Statement>> persons_, familys_;
};
