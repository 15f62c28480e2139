#pragma once

#include "document/marks.h"

#include <QString>
#include <vector>

// The page numbers of a printed book's index: each entry's first page, learnt
// while the pages are laid out, and an index item with the pages of the
// entries its key groups stand for. Which paragraph is an entry and which an
// item, and which entries an item's groups hold, the paragraphs' marks tell.
namespace pdf_index {

// The page on which each entry starts, by the entry's number; 0 where it is
// not known (yet).
class EntryPages {
public:
    // Entry `entry` starts on `page` (counted from 1); the first page told wins.
    void note(quint32 entry, int page);
    int page_of(quint32 entry) const { return entry < pages_.size() ? pages_[entry] : 0; }
    bool operator==(const EntryPages& other) const = default;

private:
    std::vector<int> pages_;
};

// `item` with " (с. 1, 3)" after each group of keys: the pages on which the
// group's entries start, each once, in ascending order. A group none of whose
// entries has a known page is left as it is.
QString with_pages(const QString& item, const std::vector<IndexKeyGroup>& groups, const EntryPages& pages);

}  // namespace pdf_index
