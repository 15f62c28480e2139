#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <vector>

class Database;

// The statements that read the links between persons: families by partner,
// children by family, and the few fields of a person a register line needs.
// Each reads the database as it stands; none changes it. Failures throw
// DatabaseError.
namespace family_queries {

// The N of every family whose HUSB (`husband`) or WIFE is `person`, in stored
// order; a NULL N is given as 0.
void families_by_partner(Database& db, qint64 person, bool husband,
                         const std::function<void(qint64 family)>& each);

// One row of Familys as the links in memory read it: the partners both as read
// and, where they are integers, as numbers.
struct FamilyRow {
    qint64 n = 0;                 // 0 for NULL
    qint64 husb = 0;
    qint64 wife = 0;
    bool husb_is_integer = false;
    bool wife_is_integer = false;
    QVariant husb_value;
    QVariant wife_value;
};
// Every row of Familys, in stored order.
std::vector<FamilyRow> family_rows(Database& db);

// Every person with an integer FAMC, in the registers' order of children
// (FAMC, then DR2 with NULL first, then stored order): the family and the
// person's rowid.
void children_in_order(Database& db, const std::function<void(qint64 family, qint64 rowid)>& each);

// FIO of every Persons row in stored order, as UTF-8 bytes valid only during
// the call (`is_null` for NULL); stops when `each` returns false.
void names_by_rowid(Database& db,
                    const std::function<bool(qint64 rowid, bool is_null, QByteArrayView fio)>& each);

// N and FIO of every Persons row whose number is an integer, in stored order,
// the name as UTF-8 bytes valid only during the call (`is_null` for NULL).
void names_by_number(Database& db, const std::function<void(qint64 n, bool is_null, QByteArrayView fio)>& each);

// N and FIO of the children of `family` (FAMC), by DR2 (NULL first), equal
// dates in stored order; a NULL number as 0, NULL names as null QVariants.
void children_names(Database& db, qint64 family, const std::function<void(qint64 n, const QVariant& fio)>& each);

// What a spouse line shows of the person numbered `person` (the first such
// row): the name, empty when there is no row or the name is NULL, and the
// birth and death dates as read.
struct SpouseFields {
    QString fio;
    QVariant birth;
    QVariant death;
};
SpouseFields spouse_fields(Database& db, qint64 person);

}  // namespace family_queries
