#pragma once

#include <QtGlobal>
#include <vector>

// What a paragraph is to its report, beyond its words. The reports set a mark
// as they write a paragraph; the writers read the marks, never the report's
// phrases, to find what they treat apart: the PDF keeps a heading with what
// follows, lists the title, the headings and the generations as bookmarks,
// sets an index in two columns and gives its items the pages of the entries
// they point to. The wiki form is markup for another program to read: its
// paragraphs carry no marks.
enum class MarkKind : quint8 {
    none,
    entry,          // an entry of a person, which the indexes may point to
    generation,     // the heading of a generation of a register
    title,          // the report's title
    heading,        // another heading: the sources after the entries
    index_heading,  // the heading of an index of names or of places
    index_item,     // one line of an index
};

// An entry's number among the entries the indexes can point to: they are
// numbered 0, 1, 2... in the order they are written.
constexpr quint32 kNoEntry = 0xFFFFFFFFu;

struct Mark {
    MarkKind kind = MarkKind::none;
    // entry: the entry's number, kNoEntry when the report keeps no index;
    // index_item: the item's row in the document's table of index items.
    quint32 id = kNoEntry;

    bool operator==(const Mark&) const = default;
};

// One group of keys of an index item ("1, 4-1" or "упом. 2-1, 3-1"): the
// entries its keys stand for, and where the group ends in the item's text
// (in UTF-16 units), which is where a printed book puts their pages.
struct IndexKeyGroup {
    qsizetype text_end = 0;
    std::vector<quint32> entries;
};
