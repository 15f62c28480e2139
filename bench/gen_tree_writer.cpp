/*
 * Turns the finished tree into GEDCOM text: a header, the persons and then the families in number
 * order, a source record and the trailer. Writer composes the lines in UTF-8, and Output collects
 * them, converts them to the chosen encoding and writes them in large blocks. Details the tree
 * does not hold, such as deaths, places, occupations and notes, are drawn while writing, from a
 * generator seeded anew for each record, so a change in one record's draws leaves the others as
 * they were. Failures to create or write the file are thrown as exceptions.
 */
#include "bench/gen_tree_writer.h"

#include "base/text_codec.h"
#include "bench/gen_names.h"

#include <QString>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace gentree {

namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Fixed rather than read from the clock, so that the output does not depend on the day of the run.
constexpr int kCurrentYear = 2025;

template <class T, std::size_t N>
const T& pick(Rng& r, const T (&list)[N]) {
    return list[r.below(static_cast<std::uint32_t>(N))];
}

// Adds "а" to the listed endings and leaves surnames with other endings unchanged.
std::string female_surname(std::string_view s) {
    std::string out(s);
    for (std::string_view ending : {"ов", "ев", "ёв", "ин", "ын"})
        if (s.ends_with(ending)) return out + "а";
    // A Cyrillic letter takes two bytes in UTF-8, so cutting 4 bytes removes the two-letter
    // ending.
    if (s.ends_with("ий") || s.ends_with("ой")) return out.substr(0, out.size() - 4) + "ая";
    return out;
}

std::string surname(int index, int sex) {
    const std::string_view s = kSurnames[index];
    return sex == 1 ? female_surname(s) : std::string(s);
}

// Buffers the file's lines and writes them in the chosen encoding.
class Output {
public:
    Output(const std::string& path, const WriteParams& w) : w_(w) {
        // Binary mode keeps the line ends as chosen, also on Windows.
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) throw std::runtime_error("cannot create " + path);
        // The mark goes into the buffer first and so lands before the first line.
        if (w.encoding == Encoding::utf8_bom) buf_ = "\xEF\xBB\xBF";
    }
    ~Output() {
        if (file_) std::fclose(file_);
    }
    void line(std::string_view text) {
        buf_.append(text);
        buf_.append(w_.crlf ? "\r\n" : "\n");
        // Flushes at about 4 MiB and only after a whole line, so a multi-byte character is never
        // split between two conversions.
        if (buf_.size() > (1u << 22)) flush();
    }
    void finish() {
        flush();
        if (std::fclose(file_) != 0) throw std::runtime_error("cannot write the file");
        file_ = nullptr;
    }

private:
    void flush() {
        if (w_.encoding == Encoding::cp1251) {
            const QByteArray bytes = encode_cp1251(QString::fromUtf8(buf_.data(), static_cast<qsizetype>(buf_.size())));
            write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        } else {
            write(buf_.data(), buf_.size());
        }
        buf_.clear();
    }
    void write(const char* data, std::size_t size) {
        if (std::fwrite(data, 1, size, file_) != size) throw std::runtime_error("cannot write the file");
    }

    const WriteParams& w_;
    std::FILE* file_ = nullptr;
    std::string buf_;
};

class Writer {
public:
    Writer(const Tree& t, const WriteParams& w, Output& out) : t_(t), w_(w), out_(out) {}

    void run() {
        header();
        for (std::size_t i = 0; i < t_.persons.size(); ++i) individual(static_cast<std::int32_t>(i + 1));
        for (std::size_t f = 0; f < t_.families.size(); ++f) family(static_cast<std::int32_t>(f + 1));
        // A record the reader passes over.
        out_.line("0 @S1@ SOUR");
        out_.line("1 TITL Метрические книги и ревизские сказки");
        out_.line("0 TRLR");
    }

private:
    void header() {
        out_.line("0 HEAD");
        out_.line("1 SOUR TARVENGA_GENTREE");
        out_.line("2 NAME Синтетическое древо");
        out_.line("2 VERS 1.0");
        out_.line("1 GEDC");
        out_.line("2 VERS 5.5.1");
        out_.line("2 FORM LINEAGE-LINKED");
        out_.line(w_.encoding == Encoding::cp1251 ? "1 CHAR ANSI" : "1 CHAR UTF-8");
        out_.line("1 LANG Russian");
        out_.line("0 @U1@ SUBM");
        out_.line("1 NAME Составитель");
    }

    std::string ref(char kind, std::int64_t n) const {
        return std::string("@") + kind + std::to_string(n) + "@";
    }
    // A dangling number lies over a million above the count: with 10000 persons, reference -1
    // becomes @I1010001@.
    std::string person_ref(std::int32_t n) const {
        return ref('I', n > 0 ? n : dangling_number(static_cast<std::int64_t>(t_.persons.size()), n));
    }
    std::string family_ref(std::int32_t f) const {
        return ref('F', f > 0 ? f : dangling_number(static_cast<std::int64_t>(t_.families.size()), f));
    }

    // A GEDCOM date in the style of its era; empty when no date is known.
    std::string date(Rng& r, int year, int month, int day) const {
        // Callers take the empty string to mean that there is no date to write.
        if (year < 1000) return {};
        const std::string y = std::to_string(year);
        const std::string m = kMonths[month - 1];
        const std::string full = std::to_string(day) + " " + m + " " + y;
        if (year < 1600) {
            switch (r.below(4)) {
            case 0: return "ABT " + y;
            case 1: return "EST " + y;
            case 2: return y;
            default: return "BET " + y + " AND " + std::to_string(year + r.between(2, 10));
            }
        }
        const std::uint32_t roll = r.below(100);
        const bool old = year < 1918;
        // One roll picks the form. Years before 1918 get a full date for 0..49 and month with year
        // for 50..85; later years get a full date for 0..79, which leaves only 80..85 for month
        // with year.
        if (roll < (old ? 50u : 80u)) {
            if (old && r.chance(0.25)) return "@#DJULIAN@ " + full;
            // One full date in ten has its day padded to two digits, such as 05, so that readers
            // meet both spellings.
            return r.chance(0.1) ? (day < 10 ? "0" : "") + full : full;
        }
        if (roll < 86) return m + " " + y;
        if (roll < 90) return y;
        if (roll < 93) return "ABT " + y;
        if (roll < 94) return "ABT " + full;
        if (roll < 95) return "BEF " + y;
        if (roll < 96) return "AFT " + y;
        if (roll < 97) return "EST " + y;
        if (roll < 99) return "BET " + y + " AND " + std::to_string(year + r.between(1, 5));
        return y + " OR " + std::to_string(year + 1);
    }

    // k depends on the key alone, so equal keys name the same settlement again; r only decides
    // whether a city is written instead.
    std::string place(Rng& r, std::uint64_t key) const {
        Rng k(key);
        if (r.chance(0.15)) return std::string(pick(k, kCities));
        return std::string(pick(k, kSettlements)) + ", " + std::string(pick(k, kProvinces));
    }

    std::string name(const Person& p) const {
        std::string text = p.sex == 0 ? std::string(kMaleNames[p.given].given) : std::string(kFemaleNames[p.given]);
        const int year = p.year;
        // Before 1350 only those with an even given-name index carry a patronymic, which mixes
        // both forms without a random draw.
        if (p.father_name >= 0 && (year >= 1350 || p.given % 2 == 0)) {
            const MaleName& father = kMaleNames[p.father_name];
            text += ' ';
            text += p.sex == 0 ? father.son_of : father.daughter_of;
        }
        // Names from before 1450 end here, without a surname and without slashes.
        if (p.birth_surname < 0 || year < 1450) return text;
        text += " /";
        // A married woman is written with her main surname first and her birth surname in
        // brackets, both in the female form.
        if (p.sex == 1 && p.main_surname >= 0) {
            text += surname(p.main_surname, 1) + " (" + surname(p.birth_surname, 1) + ")";
        } else {
            text += surname(p.birth_surname, p.sex);
        }
        return text + "/";
    }

    void individual(std::int32_t n) {
        const Person& p = t_.persons[static_cast<std::size_t>(n - 1)];
        // Depends only on the seed and the person's number, not on what was written before.
        Rng r(w_.seed * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(n));
        const bool man = p.sex == 0;
        // Children of one family share the key, so their birthplaces agree; a person without a
        // real family gets a key of their own.
        const std::uint64_t home = p.famc > 0 ? static_cast<std::uint64_t>(p.famc) * 7919u : static_cast<std::uint64_t>(n) * 104729u;
        out_.line("0 " + person_ref(n) + " INDI");
        out_.line("1 NAME " + name(p));
        out_.line(man ? "1 SEX M" : "1 SEX F");
        // Some births are known by place only: the reader stores "?" and no sort date.
        const std::string born = r.chance(0.03) ? std::string() : date(r, p.year, p.month, p.day);
        // Before 1000 there is no date and the event is dropped; from 1000 on it is written even
        // without a date.
        if (!born.empty() || p.year >= 1000) {
            out_.line("1 BIRT");
            if (!born.empty()) out_.line("2 DATE " + born);
            if (r.chance(0.75)) out_.line("2 PLAC " + place(r, home));
        }
        // Married persons get an age of at least 35; of the others, one in five dies at 15 or
        // younger.
        const int age = p.married ? r.between(35, 95) : r.chance(0.2) ? r.between(0, 15) : r.between(16, 95);
        // The reader takes only the one line after DEAT, and passes over a
        // FAMC there; a death without a date therefore closes the record, so
        // that the tree the file describes is the tree the program sees.
        bool undated_death = false;
        // A death has to fall before the current year. It is then certain for those born before
        // 1925, while three in ten of the later born get no death record.
        if (p.year + age < kCurrentYear && (p.year < kCurrentYear - 100 || r.chance(0.7))) {
            const std::string head = "1 DEAT" + std::string(r.chance(0.1) ? " Y" : "");
            const std::string died = date(r, p.year + age, r.between(1, 12), r.between(1, 28));
            undated_death = died.empty();
            if (!undated_death) {
                out_.line(head);
                out_.line("2 DATE " + died);
                if (r.chance(0.3)) out_.line("2 PLAC " + place(r, home + 1));
            }
        }
        if (r.chance(0.4)) {
            out_.line("1 RESI");
            if (r.chance(0.1) && p.year >= 1000) out_.line("2 DATE " + std::to_string(p.year + 20));
            // An offset of 0 repeats the key of the birthplace and 1 that of the place of death; 2
            // is a third place.
            out_.line("2 PLAC " + place(r, home + static_cast<std::uint64_t>(r.below(3))));
        }
        if (r.chance(man ? 0.35 : 0.12)) {
            const bool old = p.year < 1917;
            out_.line("1 OCCU " + std::string(old ? (man ? pick(r, kOldMenJobs) : pick(r, kOldWomenJobs))
                                                 : (man ? pick(r, kNewMenJobs) : pick(r, kNewWomenJobs))));
        }
        if (r.chance(0.15)) note(r, p);
        // Tests for non-zero, not positive: a negative famc is written as a reference to a family
        // that has no record.
        if (p.famc != 0) out_.line("1 FAMC " + family_ref(p.famc));
        write_fams(n);
        if (undated_death) out_.line("1 DEAT Y");
    }

    void write_fams(std::int32_t n) {
        const auto [first, last] = spouse_families(n);
        for (std::size_t i = first; i < last; ++i) out_.line("1 FAMS " + family_ref(fams_[i]));
    }

    std::pair<std::size_t, std::size_t> spouse_families(std::int32_t n) {
        // The empty vector marks the index as not yet built; once built it holds at least two
        // entries.
        if (fams_start_.empty()) index_spouses();
        const auto i = static_cast<std::size_t>(n);
        return {static_cast<std::size_t>(fams_start_[i]), static_cast<std::size_t>(fams_start_[i + 1])};
    }

    // Builds two indexes in one go, families per spouse and children per family. In both, the
    // entries of number n lie from start[n] up to, but not including, start[n + 1].
    void index_spouses() {
        fams_start_.assign(t_.persons.size() + 2, 0);
        // Counting and placing go through the same visit, so both skip the same dangling spouses.
        // Families come in rising order, and each person's list keeps that order.
        const auto each = [&](auto&& fn) {
            for (std::size_t f = 0; f < t_.families.size(); ++f)
                for (std::int32_t s : {t_.families[f].husb, t_.families[f].wife})
                    if (s > 0) fn(static_cast<std::size_t>(s), static_cast<std::int32_t>(f + 1));
        };
        each([&](std::size_t s, std::int32_t) { ++fams_start_[s + 1]; });
        for (std::size_t i = 1; i < fams_start_.size(); ++i) fams_start_[i] += fams_start_[i - 1];
        fams_.resize(static_cast<std::size_t>(fams_start_.back()));
        std::vector<std::int32_t> fill(fams_start_);
        each([&](std::size_t s, std::int32_t f) { fams_[static_cast<std::size_t>(fill[s]++)] = f; });
        // Children per family, in person order.
        chil_start_.assign(t_.families.size() + 2, 0);
        for (const Person& p : t_.persons)
            if (p.famc > 0) ++chil_start_[static_cast<std::size_t>(p.famc) + 1];
        for (std::size_t i = 1; i < chil_start_.size(); ++i) chil_start_[i] += chil_start_[i - 1];
        chil_.resize(static_cast<std::size_t>(chil_start_.back()));
        std::vector<std::int32_t> cfill(chil_start_);
        for (std::size_t i = 0; i < t_.persons.size(); ++i) {
            const std::int32_t f = t_.persons[i].famc;
            if (f > 0) chil_[static_cast<std::size_t>(cfill[static_cast<std::size_t>(f)]++)] = static_cast<std::int32_t>(i + 1);
        }
    }

    std::string sentence(Rng& r, const Person& p) const {
        const bool man = p.sex == 0;
        // The ending that turns the past-tense forms below feminine; it stays empty for men.
        const std::string a = man ? "" : "а";
        const std::string y = std::to_string(p.year + r.between(0, 40));
        switch (r.below(7)) {
        case 0: return std::string(man ? "Крещён" : "Крещена") + " в церкви " + std::string(pick(r, kChurches)) + ", " + std::string(pick(r, kSettlements)) + ".";
        case 1: return "Сведения из метрической книги за " + std::to_string(p.year) + " год.";
        case 2: return "По ревизской сказке " + y + " года записан" + a + " в семье отца.";
        case 3: return "Переехал" + a + " с семьёй в город " + std::string(pick(r, kCities)) + " в " + y + " году.";
        case 4: return std::string(man ? "Он" : "Она") + " знал" + a + " грамоту и читал" + a +
                       " соседям письма с фронта; в семье об этом вспоминали «с гордостью».";
        case 5: return "Похоронен" + a + " на сельском кладбище у церкви " + std::string(pick(r, kChurches)) + ".";
        default: return "Запись сделана со слов внучки — дату и место стоит проверить по архиву № " +
                        std::to_string(r.between(1, 999)) + ".";
        }
    }

    // A note of a few sentences: long lines go on in CONC lines (cut at any
    // character, as exporters do), some sentences start a CONT line.
    void note(Rng& r, const Person& p) {
        const int count = r.between(1, 4);
        std::string tag = "1 NOTE ";
        for (int i = 0; i < count; ++i) {
            std::string text = sentence(r, p);
            // CONC joins its text directly to the line before, so the space between two sentences
            // must be part of the text. CONT starts a new line and needs none.
            if (i > 0 && tag == "2 CONC ") text = " " + text;
            emit_wrapped(tag, text);
            // Now and then the next sentence opens a second note of the same person.
            if (r.chance(0.05)) tag = "1 NOTE ";
            else tag = r.chance(0.3) ? "2 CONT " : "2 CONC ";
        }
    }

    void emit_wrapped(const std::string& tag, std::string_view text) {
        constexpr std::size_t kWidth = 60;  // characters per line
        std::string first = tag;
        std::size_t chars = 0, start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character. Passing over them makes the
            // width count characters and keeps each cut between two of them.
            const bool at_char = i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            if (!at_char) continue;
            // The loop runs one step past the text to write the remainder: 130 characters give
            // pieces of 60, 60 and 10, the first under the given tag and the others under CONC.
            if (chars == kWidth || i == text.size()) {
                out_.line((start == 0 ? first : std::string("2 CONC ")) + std::string(text.substr(start, i - start)));
                start = i;
                chars = 0;
            }
            ++chars;
        }
    }

    void family(std::int32_t f) {
        const Family& fam = t_.families[static_cast<std::size_t>(f - 1)];
        // The multiplier differs from the one for persons, so person n and family n do not repeat
        // each other's draws.
        Rng r(w_.seed * 0xD1B54A32D192ED03ull ^ static_cast<std::uint64_t>(f));
        out_.line("0 " + family_ref(f) + " FAM");
        if (fam.husb != 0) out_.line("1 HUSB " + person_ref(fam.husb));
        if (fam.wife != 0) out_.line("1 WIFE " + person_ref(fam.wife));
        // The year is tested after the draw, so the later draws do not depend on it.
        if (r.chance(0.5) && fam.year >= 1600) {
            out_.line("1 MARR");
            out_.line("2 DATE " + date(r, fam.year, r.between(1, 12), r.between(1, 28)));
        }
        // The child lists come from the same index as the spouses; the test lets a family record
        // be written even if no person record came before it.
        if (fams_start_.empty()) index_spouses();
        const auto i = static_cast<std::size_t>(f);
        for (std::int32_t k = chil_start_[i]; k < chil_start_[i + 1]; ++k)
            out_.line("1 CHIL " + person_ref(chil_[static_cast<std::size_t>(k)]));
    }

    const Tree& t_;
    const WriteParams& w_;
    Output& out_;
    std::vector<std::int32_t> fams_start_, fams_, chil_start_, chil_;
};

}  // namespace

void write_gedcom(const Tree& tree, const WriteParams& params, const std::string& path) {
    Output out(path, params);
    Writer(tree, params, out).run();
    // Writes what is still in the buffer; the destructor closes the file but does not flush buf_.
    out.finish();
}

}  // namespace gentree
