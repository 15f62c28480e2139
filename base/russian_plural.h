#pragma once

#include <QString>
#include <QtGlobal>

// Russian nouns after a number take one of three forms: the singular after 1,
// 21, 101 ... ("1 персона"), the genitive singular after 2-4, 22-24 ...
// ("2 персоны"), the genitive plural after 0, 5-20, 25-30, 111-114 ...
// ("5 персон").
struct RussianNoun {
    const char16_t* one;   // персона
    const char16_t* few;   // персоны
    const char16_t* many;  // персон
};

inline constexpr RussianNoun kPersonNoun{u"персона", u"персоны", u"персон"};
inline constexpr RussianNoun kFamilyNoun{u"семья", u"семьи", u"семей"};

// The form of `noun` that follows `n` (its sign ignored).
QString plural_form(qint64 n, const RussianNoun& noun);

// The number and the noun: "21 персона", "2 семьи", "5 персон".
QString count_text(qint64 n, const RussianNoun& noun);
