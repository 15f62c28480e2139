#pragma once

#include <QString>
#include <string>
#include <vector>

// Russian alphabetical order (ICU collation for Russian, letters compared
// without regard to case; ё sorts with е). Called from the program's one
// thread; russian_sort_keys() shares its work with a helper thread of its own.
//
// A sort key: two texts compare like their keys compared as byte strings.
// Sorting many texts by keys is much cheaper than comparing them pairwise.
std::string russian_sort_key(const QString& text);
int russian_compare(const QString& a, const QString& b);
// The keys of many texts, in their order; a large batch is split between two
// threads, each with its own copy of the collator.
std::vector<std::string> russian_sort_keys(const std::vector<QString>& texts);
