#pragma once

#include <QString>

// The genitive case of a Russian full name as the program stores it:
// surname, given name, patronymic, separated by blanks ("Меншиков Александр
// Данилович" -> "Меншикова Александра Даниловича", "Гончарова Наталья
// Николаевна" -> "Гончаровой Натальи Николаевны"). The three words follow
// the common endings of Russian names (-ов/-ин, -ский/-ой, -ова/-ская,
// consonants, -а/-я, -ь, -й, -ич/-на); a maiden name in brackets after the
// surname declines as a surname ("Петрова (Иванова) Наталья" -> "Петровой
// (Ивановой) Натальи"). A word they do not fit (a foreign name, an ending
// that does not decline such as -ко or -их, initials, a word with other
// letters than Cyrillic) stays as written, and so does every word after the
// third. Upper-case words get upper-case endings.
//
// What is known of the person's sex. The database's SEX 0 stands both for a
// man and for a person whose sex was not recorded: `man_unless_named` takes
// the sex from the name and a man where the name does not tell.
enum class NameSex { man, woman, from_name, man_unless_named };

// The sex, where not given, comes from the patronymic (-ич, -на), else from
// the surname (-ов/-ова ...); a name whose sex stays unknown is left as it is.
QString genitive_name(const QString& fio, NameSex sex);
