#include "base/russian_genitive.h"

#include <QStringList>

namespace {

enum class Sex { man, woman, unknown };
enum class Part { surname, given, patronymic };

bool cyrillic_word(const QString& w) {
    if (w.size() < 2) return false;
    for (const QChar c : w)
        if (!(c.unicode() >= 0x0410 && c.unicode() <= 0x044F) && c != u'ё' && c != u'Ё' && c != u'-') return false;
    return true;
}

// The letters after which -ы becomes -и and -ого is written after hard
// stems only (spelling rules of Russian).
bool hushing_or_velar(QChar c) { return QStringLiteral("гкхжшщч").contains(c); }

bool ends(const QString& lower, const char16_t* ending) { return lower.endsWith(QStringView(ending)); }

bool ends_any(const QString& lower, std::initializer_list<const char16_t*> endings) {
    for (const char16_t* e : endings)
        if (ends(lower, e)) return true;
    return false;
}

// `word` without its last `cut` letters and with `ending`, in the word's case.
QString replace_end(const QString& word, qsizetype cut, const QString& ending) {
    const bool upper = word == word.toUpper() && word != word.toLower();
    return word.left(word.size() - cut) + (upper ? ending.toUpper() : ending);
}

// -а/-я of a noun: -ы, or -и after г к х ж ш щ ч and for -я.
QString a_ending(const QString& word, const QString& lower) {
    if (ends(lower, u"я")) return replace_end(word, 1, QStringLiteral("и"));
    const QChar before = lower.size() > 1 ? lower.at(lower.size() - 2) : QChar();
    return replace_end(word, 1, hushing_or_velar(before) ? QStringLiteral("и") : QStringLiteral("ы"));
}

bool consonant(QChar c) { return QStringLiteral("бвгджзклмнпрстфхцчшщ").contains(c); }

// Men's given names whose vowel drops in the other cases.
QString fleeting_vowel(const QString& w, const QString& lower) {
    static const std::pair<const char16_t*, const char16_t*> kNames[] = {
        {u"пётр", u"петра"}, {u"петр", u"петра"}, {u"павел", u"павла"}, {u"лев", u"льва"}};
    for (const auto& [name, genitive] : kNames) {
        if (lower != QStringView(name)) continue;
        QString out = QString::fromUtf16(genitive);
        if (w == w.toUpper()) return out.toUpper();
        if (w.at(0).isUpper()) out[0] = out.at(0).toUpper();
        return out;
    }
    return {};
}

QString man_word(const QString& w, Part part) {
    const QString lower = w.toLower();
    if (part == Part::given)
        if (QString fleeting = fleeting_vowel(w, lower); !fleeting.isEmpty()) return fleeting;
    const QChar last = lower.back();
    if (part == Part::surname) {
        if (ends_any(lower, {u"ых", u"их", u"ко", u"во"})) return w;
        if (ends(lower, u"ий")) {
            const QChar before = lower.at(lower.size() - 3 < 0 ? 0 : lower.size() - 3);
            return replace_end(w, 2, hushing_or_velar(before) ? QStringLiteral("ого") : QStringLiteral("его"));
        }
        if (ends_any(lower, {u"ый", u"ой"})) return replace_end(w, 2, QStringLiteral("ого"));
    }
    if (part == Part::patronymic && !ends(lower, u"ич")) return w;
    if (consonant(last)) return replace_end(w, 0, QStringLiteral("а"));
    if (last == u'й' || last == u'ь') return replace_end(w, 1, QStringLiteral("я"));
    if (last == u'а' || last == u'я') return a_ending(w, lower);
    return w;  // -о, -е, -и, -у, -ю: not declined
}

QString woman_word(const QString& w, Part part) {
    const QString lower = w.toLower();
    const QChar last = lower.back();
    if (part == Part::surname) {
        if (ends_any(lower, {u"ова", u"ева", u"ёва", u"ина", u"ына"})) return replace_end(w, 1, QStringLiteral("ой"));
        if (ends(lower, u"ая")) return replace_end(w, 2, QStringLiteral("ой"));
        if (ends(lower, u"яя")) return replace_end(w, 2, QStringLiteral("ей"));
    }
    if (part == Part::patronymic) return ends(lower, u"на") ? replace_end(w, 1, QStringLiteral("ы")) : w;
    if (ends(lower, u"ия")) return replace_end(w, 1, QStringLiteral("и"));
    if (last == u'а' || last == u'я') return a_ending(w, lower);
    if (part == Part::given && last == u'ь') return replace_end(w, 1, QStringLiteral("и"));
    return w;  // a woman's name ending in a consonant, -о, -е, -и: not declined
}

Sex sex_of(const QStringList& words, NameSex sex) {
    if (sex == NameSex::man) return Sex::man;
    if (sex == NameSex::woman) return Sex::woman;
    QStringList named;   // the words in their places, a bracketed maiden name left out
    for (const QString& w : words)
        if (!w.startsWith(u'(')) named << w;
    if (named.size() >= 3) {
        const QString p = named[2].toLower();
        if (p.endsWith(u"ич")) return Sex::man;
        if (p.endsWith(u"на")) return Sex::woman;
    }
    const QString s = words[0].toLower();
    if (ends_any(s, {u"ова", u"ева", u"ёва", u"ина", u"ына", u"ская", u"цкая"})) return Sex::woman;
    if (ends_any(s, {u"ов", u"ев", u"ёв", u"ин", u"ын", u"ский", u"цкий"})) return Sex::man;
    return sex == NameSex::man_unless_named ? Sex::man : Sex::unknown;
}

// Declines the Cyrillic runs of letters of `word` (the halves of a double
// name, "Римский-Корсаков", "Каролина_Татьяна"), leaving brackets, commas,
// Roman numerals and other marks as they are.
QString decline_runs(const QString& word, Sex s, Part as) {
    QString out;
    QString run;
    auto flush = [&] {
        if (cyrillic_word(run)) out += s == Sex::man ? man_word(run, as) : woman_word(run, as);
        else out += run;
        run.clear();
    };
    for (const QChar c : word) {
        const bool letter = (c.unicode() >= 0x0410 && c.unicode() <= 0x044F) || c == u'ё' || c == u'Ё';
        if (letter) {
            run += c;
            continue;
        }
        flush();
        out += c;
    }
    flush();
    return out;
}

// A word of other letters than Cyrillic (with the marks that join names)
// is a foreign name, and stays as written.
bool foreign(const QString& word) {
    for (const QChar c : word)
        if (c.isLetter() && !((c.unicode() >= 0x0410 && c.unicode() <= 0x044F) || c == u'ё' || c == u'Ё') &&
            c != u'I' && c != u'V' && c != u'X')
            return true;
    return false;
}

}  // namespace

QString genitive_name(const QString& fio, NameSex sex) {
    QStringList words = fio.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return fio;
    const Sex s = sex_of(words, sex);
    if (s == Sex::unknown) return fio;
    const Part parts[] = {Part::surname, Part::given, Part::patronymic};
    qsizetype part = 0;
    bool in_brackets = false;
    for (QString& word : words) {
        // Maiden and earlier names in brackets are surnames too and take no
        // place of their own: "Гончарова (Пушкина, Ланская) Наталья".
        const bool bracketed = in_brackets || word.startsWith(u'(');
        in_brackets = bracketed && !word.endsWith(u')');
        if (!bracketed && part >= 3) break;
        const Part as = bracketed ? Part::surname : parts[part];
        if (!bracketed) ++part;
        if (!foreign(word)) word = decline_runs(word, s, as);
    }
    return words.join(u' ');
}
