#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

class Database;

// The names of persons by number for a report that names many persons it
// does not walk (the partners of a whole tree's marriages): each answer is
// what family_queries::spouse_fields gives as the name (empty for no row or a
// NULL name). After `lookups_before_pass` single lookups every name is read in
// one pass over Persons in stored order instead of a lookup by number each;
// the tables must not change meanwhile.
class PersonNames {
public:
    explicit PersonNames(Database& db, int lookups_before_pass = 20000)
        : db_(db), lookups_before_pass_(lookups_before_pass) {}
    QString fio(qint64 person);

private:
    void read_all();

    Database& db_;
    int lookups_before_pass_;
    int asked_ = 0;
    bool read_ = false;
    // By number: where the name's UTF-8 bytes lie in bytes_; a number beyond
    // the array, or not met in the pass, is looked up.
    struct Span {
        quint32 from = 0;
        quint32 size = 0;
        bool met = false;
    };
    std::vector<Span> spans_;
    std::string bytes_;
};
