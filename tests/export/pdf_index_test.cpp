// The page numbers of a printed index: each group of an item's keys gets the
// pages on which its entries start, found by the entries' numbers from the
// marks, whatever the keys' words (codes, running numbers, «пок. N»).

#include "export/pdf/pdf_index.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QString item;
    std::vector<IndexKeyGroup> groups;
    QString expected;
};

qsizetype end_of(const QString& item, const QString& part) { return item.indexOf(part) + part.size(); }

}  // namespace

TEST(PdfIndex, EachGroupGetsThePagesOfItsEntries) {
    pdf_index::EntryPages pages;
    pages.note(0, 1);
    pages.note(1, 3);
    pages.note(2, 3);
    pages.note(3, 2);
    pages.note(4, 2);
    pages.note(7, 5);
    pages.note(7, 9);   // the first page told holds
    pages.note(kNoEntry, 4);
    const QString own = QStringLiteral("Меншиков Александр Данилович (1673–1729) — 1, 4-1, 4-2; упом. 2-1, 3-1");
    const QString generations = QStringLiteral("Alexandra (1891–1959) — пок. 3; упом. пок. 2");
    const QString dashes = QStringLiteral("Петров — Водкин — 1");
    const QString unknown = QStringLiteral("Москва — 9-9; упом. 2-1");
    const Case cases[] = {
        {"own keys, pages once and in order", own,
         {{end_of(own, QStringLiteral("4-2")), {0, 1, 2}}, {own.size(), {3, 4}}},
         QStringLiteral("Меншиков Александр Данилович (1673–1729) — 1, 4-1, 4-2 (с. 1, 3); упом. 2-1, 3-1 (с. 2)")},
        {"keys by generation", generations,
         {{end_of(generations, QStringLiteral("пок. 3")), {7}}, {generations.size(), {0}}},
         QStringLiteral("Alexandra (1891–1959) — пок. 3 (с. 5); упом. пок. 2 (с. 1)")},
        {"a dash inside the name", dashes, {{dashes.size(), {0}}}, QStringLiteral("Петров — Водкин — 1 (с. 1)")},
        {"an entry without a page adds nothing", unknown,
         {{end_of(unknown, QStringLiteral("9-9")), {40}}, {unknown.size(), {3}}},
         QStringLiteral("Москва — 9-9; упом. 2-1 (с. 2)")},
        {"no groups", QStringLiteral("Иванов"), {}, QStringLiteral("Иванов")},
    };
    for (const Case& c : cases) EXPECT_EQ(pdf_index::with_pages(c.item, c.groups, pages), c.expected) << c.name;
}
