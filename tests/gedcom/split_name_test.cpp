#include "gedcom/split_name.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kUnwritten = "-";

struct NameCase {
    const char* value;  // the NAME line's text from column 8
    int ged_source;
    const char* fio;
    const char* f1;  // kUnwritten: the field is not written
    const char* f2;
};

const NameCase kCases[] = {
    {"Иван Петрович /Иванов/", 0, "Иванов Иван Петрович", "Иванов", kUnwritten},
    {"Мария Ивановна /Петрова (Иванова)/", 0, "Петрова (Иванова) Мария Ивановна", "Петрова", "Иванова"},
    {"Мария /Иванова (Иванова)/", 0, "Иванова Мария", "Иванова", "Иванова"},
    {"Мария /(Иванова)/", 0, "(Иванова) Мария", kUnwritten, "Иванова"},
    {"Иван", 0, "Иван", "", kUnwritten},
    {"Иван Петрович", 0, "Иван Петрович", "", kUnwritten},
    {"/Иванов/", 0, "Иванов", "Иванов", kUnwritten},
    {"Иван/Иванов/", 0, "Иванов Иван", "Иванов", kUnwritten},
    {"Иван Петрович Сидорович /Иванов/", 0, "Иванов Иван Петрович Сидорович", "Иванов", kUnwritten},
    {"Иван /Иванов/ младший", 0, "Иванов Иван младший", "Иванов", kUnwritten},
    {"Иван /Иванов", 0, "Иванов Иван", "Иванов", kUnwritten},
    {"", 0, "?", "", kUnwritten},
    {"Иван Петрович /Иванов/ ", 0, "Иванов Иван Петрович", "Иванов", kUnwritten},
    // Quotes of a nickname go only in files of gwb2ged.
    {"Иван \"Ваня\" /Иванов/", 2, "Иванов Иван Ваня", "Иванов", kUnwritten},
    {"Иван \"Ваня\" /Иванов/", 0, "Иванов Иван \"Ваня\"", "Иванов", kUnwritten},
    // Main and maiden surname are compared exactly; the removal ignores case.
    {"Мария /Иванова (иванова)/", 0, "Иванова (иванова) Мария", "Иванова", "иванова"},
    // The character before "(" is dropped whatever it is.
    {"Мария /Петрова(Иванова)/", 0, "Петрова(Иванова) Мария", "Петров", "Иванова"},
    {"Мария /Петрова (/", 0, "Петрова ( Мария", "Петрова", kUnwritten},
    {"Мария /(/", 0, "( Мария", kUnwritten, kUnwritten},
    // No word is lost: all words before the surname and after it, in order;
    // blanks and tabs separate words, the surname keeps its inner blanks.
    {"Анна Мария Анатольевна /Иванова/", 0, "Иванова Анна Мария Анатольевна", "Иванова", kUnwritten},
    {"Иван Петрович Иванов", 0, "Иван Петрович Иванов", "", kUnwritten},
    {"John Fitzgerald /Kennedy/ II", 0, "Kennedy John Fitzgerald II", "Kennedy", kUnwritten},
    {"/Сидоров/ Пётр", 0, "Сидоров Пётр", "Сидоров", kUnwritten},
    {" Иван\t Петрович  /  ван  дер Берг\t/ \tмладший ", 0, "ван  дер Берг Иван Петрович младший",
     "  ван  дер Берг\t", kUnwritten},
    {"Мария Ивановна /Петрова (Иванова)/ (в девичестве)", 0, "Петрова (Иванова) Мария Ивановна (в девичестве)",
     "Петрова", "Иванова"},
    {"/ /", 0, "?", " ", kUnwritten},
    // Astral characters count as one character each.
    {"Анна /𝔄бв (𝔄бв)/", 0, "𝔄бв Анна", "𝔄бв", "𝔄бв"},
};

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(SplitName, TableOfNameValues) {
    for (const NameCase& c : kCases) {
        const NameParts parts = split_name(QStringLiteral("1 NAME ") + u(c.value), c.ged_source);
        EXPECT_EQ(parts.fio(), u(c.fio)) << c.value;
        const auto expect_field = [&](const std::optional<QString>& got, const char* want, const char* name) {
            if (want == kUnwritten)
                EXPECT_FALSE(got.has_value()) << name << " of " << c.value;
            else
                EXPECT_EQ(got.value_or(QStringLiteral("<unwritten>")), u(want)) << name << " of " << c.value;
        };
        expect_field(parts.f1(), c.f1, "F1");
        expect_field(parts.f2(), c.f2, "F2");
    }
}

TEST(SplitName, ValueStartsAtColumnEight) {
    // A line without a value names nobody; slashes before column 8 are no surname.
    for (const char* line : {"1 NAME", "1 NAME ", ""}) EXPECT_EQ(split_name(u(line), 0).fio(), u("?")) << line;
    const NameParts parts = split_name(u("1 /X/ Ивана Петровна"), 0);
    EXPECT_EQ(parts.fio(), u("вана Петровна"));
    EXPECT_EQ(parts.f1(), QString());
}
