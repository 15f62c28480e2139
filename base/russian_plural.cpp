/*
 * Chooses a noun's form from the number's last two digits, then its last one.
 */
#include "base/russian_plural.h"

QString plural_form(qint64 n, const RussianNoun& noun) {
    const qint64 magnitude = n < 0 ? -(n + 1) + 1 : n;  // no overflow at the minimum
    const qint64 last_two = magnitude % 100;
    const qint64 last = magnitude % 10;
    const char16_t* word = noun.many;
    // 11 to 14 keep `many` despite their last digit: 112 leaves 12, 22 gives `few`.
    if (last_two < 11 || last_two > 14) {
        if (last == 1) word = noun.one;
        else if (last >= 2 && last <= 4) word = noun.few;
    }
    return QString::fromUtf16(word);
}

QString count_text(qint64 n, const RussianNoun& noun) {
    return QString::number(n) + u' ' + plural_form(n, noun);
}
