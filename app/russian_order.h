#pragma once

#include <QCollatorSortKey>
#include <QString>

// Russian alphabetical order (ICU collation through QCollator): case and ё/е
// do not scatter names. Not thread-safe; the program has one thread.
QCollatorSortKey russian_sort_key(const QString& text);
int russian_compare(const QString& a, const QString& b);
