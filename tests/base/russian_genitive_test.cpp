/*
 * Runs genitive_name over a table of full names, each row giving the sex to pass in and the exact
 * genitive text expected. A single loop walks the table, so a new ending is covered by adding a
 * row. Some rows expect words back unchanged: Latin letters, initials, a fourth word after the
 * patronymic, the empty string.
 */
#include "base/russian_genitive.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* fio;
    // With from_name the row passes no sex of its own: Кузнецова Любовь still expects Кузнецовой
    // Любови, while the lone Мамонт must come back as it is.
    NameSex sex;
    const char* genitive;
};

// The common endings of men's and women's names, the words that do not
// decline, and a sex told by the name alone.
const Case kCases[] = {
    {"Меншиков Александр Данилович", NameSex::man, "Меншикова Александра Даниловича"},
    {"Пушкин Александр Сергеевич", NameSex::from_name, "Пушкина Александра Сергеевича"},
    {"Гончарова Наталья Николаевна", NameSex::woman, "Гончаровой Натальи Николаевны"},
    {"Вяземский Пётр Андреевич", NameSex::man, "Вяземского Петра Андреевича"},
    {"Толстой Лев Николаевич", NameSex::man, "Толстого Льва Николаевича"},
    {"Вяземская Мария Петровна", NameSex::from_name, "Вяземской Марии Петровны"},
    {"Ганнибал Абрам Петрович", NameSex::man, "Ганнибала Абрама Петровича"},
    {"Гоголь Николай Васильевич", NameSex::man, "Гоголя Николая Васильевича"},
    {"Шевченко Тарас Григорьевич", NameSex::man, "Шевченко Тараса Григорьевича"},
    {"Шевченко Ольга Ивановна", NameSex::woman, "Шевченко Ольги Ивановны"},
    {"Черных Илья Лукич", NameSex::man, "Черных Ильи Лукича"},
    {"Римский-Корсаков Никита", NameSex::man, "Римского-Корсакова Никиты"},
    {"Шмидт Анна", NameSex::woman, "Шмидт Анны"},
    {"Кузнецова Любовь", NameSex::from_name, "Кузнецовой Любови"},
    {"Горький Павел", NameSex::man, "Горького Павла"},
    {"ИВАНОВ ИВАН", NameSex::man, "ИВАНОВА ИВАНА"},
    {"Иванов Василий Петрович Младший", NameSex::man, "Иванова Василия Петровича Младший"},
    {"Smith John", NameSex::man, "Smith John"},
    {"Иванова (Петрова) Анна Ивановна", NameSex::woman, "Ивановой (Петровой) Анны Ивановны"},
    {"Смирнова М. А.", NameSex::woman, "Смирновой М. А."},
    {"Мамонт", NameSex::from_name, "Мамонт"},
    {"", NameSex::man, ""},
};

TEST(RussianGenitive, NamesDeclineByTheirEndings) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row, named
    // by its fio.
    for (const Case& c : kCases)
        EXPECT_EQ(genitive_name(QString::fromUtf8(c.fio), c.sex), QString::fromUtf8(c.genitive)) << c.fio;
}

}  // namespace
