#pragma once

#include "store/family_queries.h"
#include "store/number_index.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class Database;

// The links between persons that a long descending walk asks about for every
// entry, read once into memory: the families of a person as husband and as
// wife, the partners over all of a person's families, and each family's
// children in the register's order. Each answer is the one the statements it
// replaces give on the same database:
//   families_of        families_of(db, person) below
//   partners_as_*      the families naming the person as HUSB or WIFE (stored
//                      order), the other partner's number where it is above 0
//   children           the persons whose FAMC is the family, by DR2 then stored
//                      order, as the rows themselves (rowid) and their FIO
// The tables must not change while the links are in use.
class FamilyLinks {
public:
    struct Child {
        qint64 rowid = 0;      // N is unique: the row is the child's number's row
        bool fio_null = true;
        qint64 fio_from = 0;   // the name's UTF-8 bytes in names_, when not NULL
        qint32 fio_size = 0;
    };

    // The children's names are read only `with_names` (for the children
    // clause); name() must not be asked otherwise.
    void load(Database& db, bool with_names);

    // Every family of the person, as families_of(db, person) gives them.
    std::vector<qint64> families_of(qint64 person) const;
    std::span<const qint32> partners_as_husband(qint64 person) const;
    std::span<const qint32> partners_as_wife(qint64 person) const;
    std::span<const Child> children(qint64 family) const;
    QString name(const Child& c) const {
        return QString::fromUtf8(names_.data() + c.fio_from, c.fio_size);
    }

private:
    // Entries grouped by key, each group in stored order: where a key's group
    // starts and how long it is.
    struct Group {
        qint32 from = 0;          // partners
        qint32 size = 0;
        qint32 families_from = 0;   // families, every row of the group
        qint32 families_size = 0;
    };
    struct Role {
        NumberIndex<Group> groups;
        std::vector<qint32> partners;
        std::vector<qint64> families;
    };
    using FamilyRow = family_queries::FamilyRow;
    static void load_role(const std::vector<FamilyRow>& families, bool husband, Role& out);
    static std::span<const qint32> partners(const Role& role, qint64 person);
    static void add_families(const Role& role, qint64 person, std::vector<qint64>& out);

    Role husband_;
    Role wife_;
    NumberIndex<std::pair<qint32, qint32>> children_of_;   // family -> from, size
    std::vector<Child> children_;
    std::string names_;   // kept as stored: most are never written
};

// Every family of `person` whose children a register lists: first the families
// naming the person as HUSB, then those naming him or her as WIFE, each group
// in stored order. A family number met before is taken once (a family naming
// the person in both roles, a number stored twice); numbers 0 or below name no
// family and are left out.
std::vector<qint64> families_of(Database& db, qint64 person);

// Appends `family` to `families` unless it is 0 or below or already there.
void add_family_once(std::vector<qint64>& families, qint64 family);
