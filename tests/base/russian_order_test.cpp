#include "base/russian_order.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

// Russian alphabetical order: case ignored, ё among the е (after е where
// the words are otherwise equal), Cyrillic before Latin.
TEST(RussianOrder, KeysOrderTextsAsRussianDictionariesDo) {
    const std::vector<QString> sorted = {"", "1 мая", "Ёжиков", "ёлкин", "Ельцов", "Жуков",
                                         "жуков андрей", "Яковлев", "Zorro"};
    std::vector<QString> shuffled = {"Яковлев", "Ёжиков", "жуков андрей", "", "Ельцов", "Жуков",
                                     "1 мая", "ёлкин", "Zorro"};
    std::stable_sort(shuffled.begin(), shuffled.end(), [](const QString& a, const QString& b) {
        return russian_sort_key(a) < russian_sort_key(b);
    });
    EXPECT_EQ(shuffled, sorted);
    EXPECT_EQ(russian_sort_key("ИВАНОВ"), russian_sort_key("иванов"));
    EXPECT_GT(russian_compare("ёлкин", "Елкин"), 0);
    EXPECT_LT(russian_compare("ёлкин", "Ельцов"), 0);
}

// A large batch is shared with a helper thread: its keys are the single ones.
TEST(RussianOrder, BatchKeysEqualSingleKeys) {
    const QStringList parts = {"Иван", "Пётр", "Анна", "Ёлка", "Щука", "Zoe", "Юрий", "Эмма"};
    std::vector<QString> texts;
    for (int i = 0; i < 30000; ++i)
        texts.push_back(parts[i % parts.size()] + QStringLiteral(" %1 ").arg(i) + parts[(i / 8) % parts.size()]);
    const std::vector<std::string> keys = russian_sort_keys(texts);
    ASSERT_EQ(keys.size(), texts.size());
    for (size_t i = 0; i < texts.size(); i += 997) EXPECT_EQ(keys[i], russian_sort_key(texts[i])) << i;
    EXPECT_EQ(keys.back(), russian_sort_key(texts.back()));
    EXPECT_EQ(keys[texts.size() / 2], russian_sort_key(texts[texts.size() / 2]));
}
