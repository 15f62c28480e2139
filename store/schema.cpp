#include "store/schema.h"

#include <QString>

namespace schema {

// DR2 holds ISO dates (YYYY-MM-DD) so that text order is date order. The
// indexes serve the lookups the reports make per person: by number, by the
// family a person is a child of (ordered by birth), and by either partner.
const char* const kCreateSql = R"sql(
CREATE TABLE Persons (
  N INTEGER NOT NULL,
  FIO TEXT,
  F1 TEXT,
  F2 TEXT,
  SEX INTEGER DEFAULT 0,
  DR TEXT,
  DR2 TEXT,
  PLACE_R TEXT,
  PLACE TEXT,
  OCCU TEXT,
  FAMC INTEGER DEFAULT 0,
  DD TEXT,
  NOTES TEXT,
  N2 TEXT
);
CREATE UNIQUE INDEX Persons_N ON Persons(N);
CREATE INDEX Persons_FAMC ON Persons(FAMC, DR2);
CREATE TABLE Familys (
  N INTEGER NOT NULL,
  HUSB INTEGER DEFAULT 0,
  WIFE INTEGER DEFAULT 0
);
CREATE UNIQUE INDEX Familys_N ON Familys(N);
CREATE INDEX Familys_HUSB ON Familys(HUSB);
CREATE INDEX Familys_WIFE ON Familys(WIFE);
CREATE TABLE Surnames (
  F TEXT
);
CREATE INDEX Surnames_F ON Surnames(F);
)sql";

// Events.ID counts in file order; Citations.EVENT names it (NULL for a
// citation of the person or family itself). OWNER is 0 for a person, 1 for a
// family; N is the number the record has in Persons or Familys.
const char* const kCreateFactTablesSql = R"sql(
CREATE TABLE IF NOT EXISTS Events (
  ID INTEGER PRIMARY KEY,
  OWNER INTEGER NOT NULL,
  N INTEGER NOT NULL,
  TAG TEXT,
  TYPE TEXT,
  VAL TEXT,
  DATE TEXT,
  DATE2 TEXT,
  PLACE TEXT,
  AGE TEXT,
  CAUSE TEXT,
  NOTES TEXT
);
CREATE TABLE IF NOT EXISTS Names (
  N INTEGER NOT NULL,
  SEQ INTEGER NOT NULL,
  FIO TEXT,
  TYPE TEXT,
  LANG TEXT
);
CREATE TABLE IF NOT EXISTS Children (
  FAM INTEGER NOT NULL,
  N INTEGER NOT NULL,
  PEDI TEXT,
  SEQ INTEGER
);
CREATE TABLE IF NOT EXISTS Sources (
  N INTEGER NOT NULL,
  TITLE TEXT,
  AUTHOR TEXT,
  PUBL TEXT,
  TEXT TEXT,
  NOTES TEXT
);
CREATE TABLE IF NOT EXISTS Citations (
  EVENT INTEGER,
  OWNER INTEGER NOT NULL,
  N INTEGER NOT NULL,
  SOURCE INTEGER DEFAULT 0,
  PAGE TEXT,
  TEXT TEXT,
  QUAY TEXT
);
)sql";

// The lookups of a report's entries: a person's or family's events, names
// and citations, and a source by its number. Built after a bulk load, which
// fills the tables faster without them.
const char* const kCreateFactIndexesSql = R"sql(
CREATE INDEX IF NOT EXISTS Events_OWNER_N ON Events(OWNER, N);
CREATE INDEX IF NOT EXISTS Names_N ON Names(N, SEQ);
CREATE INDEX IF NOT EXISTS Citations_OWNER_N ON Citations(OWNER, N);
CREATE INDEX IF NOT EXISTS Sources_N ON Sources(N);
)sql";

namespace {

// The fields of each table as kCreateSql declares them, in their order.
struct Field {
    const char* name;
    bool integer;
};
constexpr Field kPersons[] = {{"N", true},     {"FIO", false},   {"F1", false},   {"F2", false},
                              {"SEX", true},   {"DR", false},    {"DR2", false},  {"PLACE_R", false},
                              {"PLACE", false}, {"OCCU", false}, {"FAMC", true},  {"DD", false},
                              {"NOTES", false}, {"N2", false}};
constexpr Field kFamilys[] = {{"N", true}, {"HUSB", true}, {"WIFE", true}};
constexpr Field kSurnames[] = {{"F", false}};

struct Table {
    QStringList names;
    QStringList integers;
};

template <size_t Size>
Table table_of(const Field (&fields)[Size]) {
    Table t;
    for (const Field& f : fields) {
        t.names << QString::fromLatin1(f.name);
        if (f.integer) t.integers << QString::fromLatin1(f.name);
    }
    return t;
}

// The lists are built once: every field read of a dataset looks its name up here.
const Table* table_named(const QString& table) {
    static const Table persons = table_of(kPersons);
    static const Table familys = table_of(kFamilys);
    static const Table surnames = table_of(kSurnames);
    if (table.compare(QLatin1String("Persons"), Qt::CaseInsensitive) == 0) return &persons;
    if (table.compare(QLatin1String("Familys"), Qt::CaseInsensitive) == 0) return &familys;
    if (table.compare(QLatin1String("Surnames"), Qt::CaseInsensitive) == 0) return &surnames;
    return nullptr;
}

}  // namespace

QStringList fields_of(const QString& table) {
    const Table* t = table_named(table);
    return t ? t->names : QStringList();
}

bool is_integer_field(const QString& table, const QString& name) {
    const Table* t = table_named(table);
    return t && t->integers.contains(name, Qt::CaseInsensitive);
}

QString canonical_field(const QString& table, const QString& name) {
    const QStringList fields = fields_of(table);  // const: no deep copy of the shared list
    // Callers mostly spell names as defined, so an exact match is tried first.
    for (const QString& f : fields)
        if (f == name) return f;
    for (const QString& f : fields)
        if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
    return {};
}

bool has_field(const QString& table, const QString& name) {
    return !canonical_field(table, name).isEmpty();
}

}  // namespace schema
