/*
 * Moves program settings between an Options object, the "Main" section of an ini file and single
 * key/value texts. Tables pair a key name with a pointer to an Options member, so loading, saving,
 * overriding and querying share one list of flags. Numbers from the file and from overrides pass
 * through the same parser and range check, so both accept the same spellings. Loading starts from
 * defaults and replaces what the file holds in valid form; saving reads the file again and changes
 * only its own keys in it.
 */
#include "base/options.h"

#include "base/ini_file.h"

#include <array>
#include <optional>

namespace {

const QString kSection = QStringLiteral("Main");

// Ties a key to the bool it controls; a flag added to one of the two flag tables is thereby
// loaded, saved, overridden and queried without further code.
struct FlagKey {
    const char* name;
    bool Options::*field;
};

// The flags in the order a fresh settings file lists them.
constexpr std::array<FlagKey, 14> kFlags = {{
    {"nado_skvoz", &Options::nado_skvoz},
    {"nado_kod", &Options::nado_kod},
    {"nado_kol", &Options::nado_kol},
    {"nado_m_zh", &Options::nado_m_zh},
    {"nado_deti", &Options::nado_deti},
    {"nado_parents", &Options::nado_parents},
    {"nado_occu", &Options::nado_occu},
    {"nado_prim", &Options::nado_prim},
    {"nado_supr", &Options::nado_supr},
    {"nado_pust", &Options::nado_pust},
    {"nado_vnesh", &Options::nado_vnesh},
    {"nado_sort", &Options::nado_sort},
    {"nado_wiki", &Options::nado_wiki},
    {"nado_dev", &Options::nado_dev},
}};

struct TextKey {
    const char* name;
    QString Options::*field;
    bool saved;
};

constexpr std::array<TextKey, 3> kTexts = {{
    {"fio_do", &Options::fio_do, false},
    {"fio_posle", &Options::fio_posle, false},
    {"ged_path", &Options::ged_path, true},
}};

const char* const kPersona = "persona1";

// Flags that came later: the file lists them after persona1.
constexpr std::array<FlagKey, 8> kLaterFlags = {{
    {"nado_povtor", &Options::nado_povtor},
    {"nado_sobyt", &Options::nado_sobyt},
    {"nado_brak", &Options::nado_brak},
    {"nado_istoch", &Options::nado_istoch},
    {"nado_ukaz", &Options::nado_ukaz},
    {"nado_mesta", &Options::nado_mesta},
    {"nado_zhiv", &Options::nado_zhiv},
    {"nado_kniga", &Options::nado_kniga},
}};

// Every flag, for reading and for overrides.
template <class F>
void for_each_flag(F f) {
    for (const FlagKey& k : kFlags) f(k);
    for (const FlagKey& k : kLaterFlags) f(k);
}

// Ignores case, as IniFile does when it looks up a key, so an override may be spelled as freely as
// a line in the file.
bool is_key(const QString& key, const char* name) {
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Empty text fails, which is what rejects a blank value or a lone "-".
bool all_of(QStringView text, bool (*good)(QChar)) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!good(c)) return false;
    return true;
}

// ASCII digits only: the parsers subtract u'0' from the character, which would give wrong numbers
// for digits of other scripts.
bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }
bool is_hex_digit(QChar c) { return is_digit(c) || (c.toLower() >= u'a' && c.toLower() <= u'f'); }

// Hexadecimal after "0x": up to 32 bits, read as a signed 32-bit number
// (so 0xFFFFFFFF is -1, as a 32-bit register holds it).
std::optional<qint32> parse_hex(QStringView digits) {
    if (!all_of(digits, is_hex_digit)) return std::nullopt;
    quint64 v = 0;
    for (QChar c : digits) {
        const char16_t lower = c.toLower().unicode();
        v = v * 16 + (is_digit(c) ? lower - u'0' : lower - u'a' + 10);
        // Checked after every digit, so v never exceeds 32 bits before the next multiplication and
        // cannot overflow, however long the text. "1F" gives 1, then 1 * 16 + 15 = 31.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<qint32>(static_cast<quint32>(v));
}

std::optional<qint32> parse_decimal(QStringView text) {
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) text = text.mid(1);
    if (!all_of(text, is_digit)) return std::nullopt;
    qint64 v = 0;
    for (QChar c : text) {
        v = v * 10 + (c.unicode() - u'0');
        // One more than the largest positive value is let through here, because -2147483648 is
        // valid; without a minus sign the check after the loop rejects it.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return std::nullopt;
    return static_cast<qint32>(v);
}

}  // namespace

// Blanks are not skipped, so callers trim first. A bare "0x" goes to the decimal parser and fails
// there on the "x"; a sign before "0x" fails the same way.
std::optional<qint32> parse_option_integer(const QString& text) {
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X")))
        return parse_hex(QStringView(text).mid(2));
    return parse_decimal(text);
}

namespace {

// A flag is 0 or 1; persona1 is a person's number, 1 or more. Any other
// number would be changed without a word on the next save.
std::optional<qint32> in_range(std::optional<qint32> number, bool flag) {
    // A text that did not parse passes through as nothing, so callers test one result for both
    // failures. 0xFFFFFFFF, read as -1, is refused for flags and persona1 alike.
    if (number && (flag ? (*number != 0 && *number != 1) : *number < 1)) return std::nullopt;
    return number;
}

// The number stored under `name`; nothing when the key is missing or its
// value is not a number in range, which `problems` then hears about.
std::optional<qint32> stored_integer(const IniFile& ini, const char* name, bool flag, QStringList* problems) {
    const auto text = ini.value(kSection, QLatin1String(name));
    if (!text) return std::nullopt;
    const auto number = in_range(parse_option_integer(*text), flag);
    // A key present with an empty value also counts as a problem; only a missing key is silent.
    // `problems` may be null.
    if (!number && problems)
        problems->append(QStringLiteral("Настройка %1=%2 не понята: взято значение по умолчанию.")
                             .arg(QLatin1String(name), *text));
    return number;
}

}  // namespace

Options load_options(const QString& ini_path, const QString& program_dir, QStringList* problems) {
    const IniFile ini = IniFile::read(ini_path);
    Options o;
    // Set before the file is read, so it holds only when the key is missing; an empty "ged_path="
    // line replaces it with empty text.
    o.ged_path = program_dir;
    for_each_flag([&](const FlagKey& k) {
        if (auto number = stored_integer(ini, k.name, true, problems)) o.*k.field = *number != 0;
    });
    if (auto number = stored_integer(ini, kPersona, false, problems)) o.persona1 = *number;
    for (const TextKey& k : kTexts) {
        if (auto text = ini.value(kSection, QLatin1String(k.name))) o.*k.field = *text;
    }
    return o;
}

bool save_options(const Options& options, const QString& ini_path, QString* error) {
    // Starting from the current file keeps comments, foreign keys and the lines of fio_do and
    // fio_posle, which are loaded but not written here.
    IniFile ini = IniFile::read(ini_path);
    // A missing key is added after the section's last key, so the order of these calls sets the
    // layout of a fresh file; existing lines keep their places.
    for (const FlagKey& k : kFlags)
        ini.set_value(kSection, QLatin1String(k.name), options.*k.field ? QStringLiteral("1") : QStringLiteral("0"));
    ini.set_value(kSection, QStringLiteral("ged_path"), options.ged_path);
    ini.set_value(kSection, QLatin1String(kPersona), QString::number(options.persona1));
    for (const FlagKey& k : kLaterFlags)
        ini.set_value(kSection, QLatin1String(k.name), options.*k.field ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.write(ini_path, error);
}

// False means an unknown key or a number that is malformed or out of range; `options` is then
// unchanged.
bool set_option(Options& options, const QString& key, const QString& value) {
    // Points into a static table, so it stays valid after the loop.
    const FlagKey* flag = nullptr;
    for_each_flag([&](const FlagKey& k) {
        if (is_key(key, k.name)) flag = &k;
    });
    if (flag) {
        auto number = in_range(parse_option_integer(value.trimmed()), true);
        if (number) options.*flag->field = *number != 0;
        return number.has_value();
    }
    if (is_key(key, kPersona)) {
        auto number = in_range(parse_option_integer(value.trimmed()), false);
        if (number) options.persona1 = *number;
        return number.has_value();
    }
    for (const TextKey& k : kTexts) {
        if (!is_key(key, k.name)) continue;
        // Text is taken as given, blanks included, unlike the numbers above.
        options.*k.field = value;
        return true;
    }
    return false;
}

// Gives flags as "1" or "0", the form save_options writes; nothing means the key is unknown.
std::optional<QString> option_value(const Options& options, const QString& key) {
    std::optional<QString> flag;
    for_each_flag([&](const FlagKey& k) {
        if (is_key(key, k.name)) flag = options.*k.field ? QStringLiteral("1") : QStringLiteral("0");
    });
    if (flag) return flag;
    if (is_key(key, kPersona)) return QString::number(options.persona1);
    for (const TextKey& k : kTexts)
        if (is_key(key, k.name)) return options.*k.field;
    return std::nullopt;
}
