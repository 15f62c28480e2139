#pragma once

#include <QStringList>

struct sqlite3;

// The one place where the tables of Gedcom.mdb are defined.
namespace schema {

// SQL that creates the three tables with their fields, defaults and indexes.
extern const char* const kCreateSql;

// SQL that creates the tables of the facts beyond the three (events, names,
// child links, sources, citations) where they are missing: a database made
// before they existed gets them on its next import or clearing.
extern const char* const kCreateFactTablesSql;

// SQL that creates the indexes of the tables of facts where they are missing.
extern const char* const kCreateFactIndexesSql;

// Field names of a table in their defined order (empty for an unknown table).
QStringList fields_of(const QString& table);

// True when the field is declared INTEGER (a value read back is a number, not
// the text that was written); false for text fields and unknown names.
bool is_integer_field(const QString& table, const QString& name);

// True when `name` is a field of `table`, compared without regard to case.
bool has_field(const QString& table, const QString& name);

// Canonical spelling of a field name ("Sex" -> "SEX"); empty when unknown.
QString canonical_field(const QString& table, const QString& name);

}  // namespace schema
