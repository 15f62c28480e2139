#pragma once

#include <QHash>
#include <QString>

// The parts of a report that a printed book's index needs: which paragraph
// is an index item, the key an entry paragraph begins with, and an index
// item with the page numbers of its keys.
namespace pdf_index {

// A heading that opens an index (of names or of places).
bool is_index_heading(const QString& text);

// Whether a body paragraph under an index heading is an index item:
// "Меншиков Александр Данилович (1673–1729) — 1, 4-1; упом. 2-1, 3-1".
bool is_index_item(const QString& text);

// The key an entry paragraph is found by in the index, read from its bold
// prefix: the register code ("4-1. …", "5. …") where it has one, else the
// running number ("12) …"); empty when the prefix starts with neither. A
// code followed by a second one in brackets ("30-20 (23-17). …") gives the
// first.
QString entry_key(const QString& bold_prefix);

// Where each key's entry starts (pages counted from 1).
using KeyPages = QHash<QString, int>;

// `item` with " (с. 1, 3)" after each group of keys: the pages on which the
// entries of that group start, each once, in ascending order. A group whose
// keys have no known page is left as it is.
QString with_pages(const QString& item, const KeyPages& pages);

}  // namespace pdf_index
