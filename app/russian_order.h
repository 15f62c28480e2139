#pragma once

#include <QString>
#include <string>

// Russian alphabetical order (ICU collation for Russian, letters compared
// without regard to case; ё sorts with е). Not thread-safe; the program has
// one thread.
//
// A sort key: two texts compare like their keys compared as byte strings.
// Sorting many texts by keys is much cheaper than comparing them pairwise.
std::string russian_sort_key(const QString& text);
int russian_compare(const QString& a, const QString& b);
