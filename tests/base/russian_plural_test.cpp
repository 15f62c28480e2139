/*
 * Checks that count_text joins a number with the noun form it calls for, running kPersonNoun and
 * kFamilyNoun over the same counts.
 */
#include "base/russian_plural.h"

#include <gtest/gtest.h>

namespace {

struct PluralCase {
    qint64 n;
    const char* persons;
    const char* families;
};

TEST(RussianPlural, CountTextTakesTheFormTheNumberAsks) {
    // The last two digits outrank the last one: 11 and 111 expect персон, though 21 and 1001
    // expect персона. A minus sign does not change the form, so -3 reads like 3.
    const PluralCase cases[] = {
        {0, "0 персон", "0 семей"},         {1, "1 персона", "1 семья"},
        {2, "2 персоны", "2 семьи"},        {4, "4 персоны", "4 семьи"},
        {5, "5 персон", "5 семей"},         {11, "11 персон", "11 семей"},
        {12, "12 персон", "12 семей"},      {14, "14 персон", "14 семей"},
        {21, "21 персона", "21 семья"},     {22, "22 персоны", "22 семьи"},
        {111, "111 персон", "111 семей"},   {524, "524 персоны", "524 семьи"},
        {1001, "1001 персона", "1001 семья"}, {-3, "-3 персоны", "-3 семьи"},
    };
    for (const PluralCase& c : cases) {
        EXPECT_EQ(count_text(c.n, kPersonNoun), QString::fromUtf8(c.persons)) << c.n;
        EXPECT_EQ(count_text(c.n, kFamilyNoun), QString::fromUtf8(c.families)) << c.n;
    }
}

}  // namespace
