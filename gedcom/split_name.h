#pragma once

#include <QString>
#include <optional>

// A personal name split into what Persons stores. The name value is expected
// as given name, patronymic, then the surname between slashes; a woman's
// surname may carry her maiden surname in parentheses: "Мария Ивановна
// /Петрова (Иванова)/".
struct NameParts {
    QString given_name;      // first word of the value
    QString second_name;     // second word (the patronymic), possibly empty
    QString surname_part;    // between the slashes, possibly with "(maiden)"
    bool has_parenthesis = false;
    QString main_surname;    // before the parenthesis (only with one)
    QString maiden_surname;  // inside the parenthesis (only with one)
    QString full_name;       // surname part, then every other word; "?" when empty

    // What the reader writes: FIO always; with a parenthesis F1 and F2 only
    // when not empty; without one F1 is the surname part (also when empty) and
    // F2 is not written. nullopt means "leave the field unwritten".
    QString fio() const { return full_name; }
    std::optional<QString> f1() const;
    std::optional<QString> f2() const;
};

// Splits a NAME line in canonical columns (tag in columns 3-6, value from
// column 8; columns count characters). With `ged_source` 2 (files written by
// gwb2ged) double quotes are removed first, so a quoted nickname becomes an
// ordinary word. The full name is the surname part trimmed of blanks and tabs
// at both ends, then every word before the first slash and every word after
// the closing one, joined by single blanks (words are separated by blanks or
// tabs): "John Fitzgerald /Kennedy/ II" gives "Kennedy John Fitzgerald II",
// a name without slashes keeps all its words. A line shorter than 8
// characters has an empty value. Never fails.
NameParts split_name(const QString& line, int ged_source);
