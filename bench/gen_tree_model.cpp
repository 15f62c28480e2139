/*
 * Builds the tree in memory from the parameters and one stream of random numbers. The founder's
 * line grows downwards, generation by generation, until its share of the persons is used up; then
 * a separate pedigree grows upwards from a new woman, who is married to a late man of the line,
 * and their child joins both halves. Persons and families are only appended and are named by their
 * 1-based place, so numbers stay valid while references may not. Every draw moves the shared
 * generator, so adding, removing or reordering one changes the rest of the tree for a given seed.
 * Years stay relative to the founder's birth until the last step.
 */
#include "bench/gen_tree_model.h"

#include "bench/gen_names.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gentree {

namespace {

// Advances x through the reference, so repeated calls on one variable give a sequence. Used only
// to spread a seed over the generator's state.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1..63: with 0 the right shift would be by 64 bits, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// The counts follow the name tables, and the indices drawn below them are stored in 16-bit fields
// of Person, so a table must stay under 32768 entries.
constexpr int kMaleCount = static_cast<int>(std::size(kMaleNames));
constexpr int kFemaleCount = static_cast<int>(std::size(kFemaleNames));
constexpr int kSurnameCount = static_cast<int>(std::size(kSurnames));

// Share of descendants who marry, and of marriages followed by a second one.
constexpr double kMarries = 0.55;
// Drawn after a marriage to a stranger only; a marriage between two descendants skips it.
constexpr double kRemarries = 0.03;
// A marriage between two descendants of one generation (cousins at some
// degree). Each one doubles the descending walk below it, so they stay rare.
constexpr double kCousinMarriage = 0.0015;
constexpr double kDanglingFamc = 0.002;
// Applies when a woman of the line marries a stranger: her husband is then a bare reference
// without a person record.
constexpr double kMissingHusband = 0.001;
// Each generation aims at 2.2 times the size of the last one, until the planned width caps it.
constexpr double kGrowth = 2.2;
// The register walks stop a generation at 9998 entries; the deep person's
// pedigree stays below that.
constexpr std::int64_t kPedigreeEntries = 8000;

// Good for one run: run() moves the tree out, and p_ is a reference, so the parameters must
// outlive the builder.
class Builder {
public:
    Builder(const TreeParams& p, std::int64_t extra) : p_(p), extra_(extra), rng_(p.seed) {}

    Tree run() {
        // The pedigree gets a sixteenth of the persons, but at least four per level: with 10000
        // persons and 30 levels that is max(625, 120) = 625, which leaves 9375 for the main line.
        const std::int64_t village = std::max<std::int64_t>(p_.persons / 16, 4L * p_.ancestor_generations);
        // The floor of 64 matters for tiny trees: 10 persons less a village of 120 would give a
        // negative budget.
        const std::int64_t main_budget = std::max<std::int64_t>(p_.persons - village, 64) + extra_;
        const int width = plan_width(main_budget);
        build_main_line(main_budget, width);
        // The father comes first because his birth year sets the mother's.
        const std::int32_t father = pick_father();
        const std::int32_t mother = build_pedigree(village, person(father).year);
        // This runs after the pedigree is named; it gives the mother her husband's surname, and
        // the child then takes surname and patronymic from the father.
        const std::int32_t family = add_family(father, mother, marriage_year(father, mother));
        t_.deep_person = add_child(family, 0);
        person(t_.deep_person).descendant = true;
        shift_years();
        // t_ is a member, so a plain return would copy the whole tree.
        return std::move(t_);
    }

private:
    // n must be a real number, 1 or more; callers test for 0 and for negative dangling references
    // first. The reference dies with the next add_person, since the vector may move.
    Person& person(std::int32_t n) { return t_.persons[static_cast<std::size_t>(n - 1)]; }
    Family& family(std::int32_t f) { return t_.families[static_cast<std::size_t>(f - 1)]; }

    // Leaves parents and surnames unset; the callers fill them in. Days stop at 28 so that each
    // month accepts them. The number returned is the size after the append, which is what makes
    // numbers 1-based.
    std::int32_t add_person(int sex, int year) {
        Person x;
        x.sex = static_cast<std::uint8_t>(sex);
        x.given = static_cast<std::int16_t>(rng_.below(sex == 0 ? kMaleCount : kFemaleCount));
        x.year = static_cast<std::int16_t>(year);
        x.month = static_cast<std::uint8_t>(rng_.between(1, 12));
        x.day = static_cast<std::uint8_t>(rng_.between(1, 28));
        t_.persons.push_back(x);
        return static_cast<std::int32_t>(t_.persons.size());
    }

    // A person whose parents are not in the tree.
    std::int32_t add_stranger(int sex, int year) {
        const std::int32_t n = add_person(sex, year);
        Person& x = person(n);
        x.birth_surname = static_cast<std::int16_t>(rng_.below(kSurnameCount));
        x.father_name = static_cast<std::int16_t>(rng_.below(kMaleCount));
        // The running count, negated, is the reference: the first is -1, the second -2, so no two
        // dangling references share a number.
        if (rng_.chance(kDanglingFamc)) x.famc = -(++t_.dangling_families);
        return n;
    }

    // Either side may be negative, in which case the reference is stored and no person is touched.
    // A woman's main surname is overwritten by each later marriage; with a dangling husband she
    // keeps her birth surname.
    std::int32_t add_family(std::int32_t husb, std::int32_t wife, int year) {
        Family f;
        f.husb = husb;
        f.wife = wife;
        f.year = static_cast<std::int16_t>(year);
        t_.families.push_back(f);
        if (husb > 0) person(husb).married = true;
        if (wife > 0) {
            Person& w = person(wife);
            w.married = true;
            w.main_surname = husb > 0 ? person(husb).birth_surname : w.birth_surname;
        }
        return static_cast<std::int32_t>(t_.families.size());
    }

    // Counts from the later of the two births: years 100 and 104 give a marriage in 122..132. An
    // absent or dangling side is left out.
    int marriage_year(std::int32_t husb, std::int32_t wife) {
        int year = 0;
        if (husb > 0) year = person(husb).year;
        if (wife > 0) year = std::max<int>(year, person(wife).year);
        return year + rng_.between(18, 28);
    }

    // The k-th child of a family: surname and patronymic from the husband.
    std::int32_t add_child(std::int32_t f, int k) {
        const Family fam = family(f);
        // Children come in steps of two years with a jitter of one, so siblings never share a
        // birth year: the third child (k = 2) is born 5 or 6 years after the marriage.
        const std::int32_t n = add_person(rng_.below(2), fam.year + 1 + 2 * k + rng_.between(0, 1));
        Person& c = person(n);
        c.famc = f;
        if (fam.husb > 0) {
            const Person& father = person(fam.husb);
            c.birth_surname = father.birth_surname;
            c.father_name = father.given;
        } else if (fam.wife > 0) {
            // With a dangling husband there is no father to read, so the surname comes from the
            // mother and the patronymic is drawn.
            c.birth_surname = person(fam.wife).birth_surname;
            c.father_name = static_cast<std::int16_t>(rng_.below(kMaleCount));
        }
        return n;
    }

    // Widest generation of descendants so that the line is at least
    // `min_generations` deep within the budget.
    int plan_width(std::int64_t budget) const {
        // Persons added per descendant: himself plus the expected spouses, 1 + 0.55 * 1.03 =
        // 1.5665.
        const double per_generation = 1.0 + kMarries * (1.0 + kRemarries);
        double width = p_.max_width;
        for (int i = 0; i < 8; ++i) {
            // Width and ramp depend on each other, so they are refined in turn. With a budget of
            // 9375 and 30 generations, width 9000 needs 12 generations of growth, leaving 18 at
            // full width and a fitted width of about 301; that needs only 8, leaving 22 and about
            // 251, where it settles. The term 1 / (1 - 1 / 2.2), about 1.83, is the sum of the
            // growing generations measured in full widths.
            const int ramp = static_cast<int>(std::ceil(std::log(std::max(width, 2.0)) / std::log(kGrowth)));
            const double steady = std::max(1, p_.min_generations - ramp);
            const double fitted = budget / (per_generation * (steady + 1.0 / (1.0 - 1.0 / kGrowth)));
            width = std::min<double>(p_.max_width, std::max(4.0, fitted));
        }
        return static_cast<int>(width);
    }

    // Each pass marries one generation and lets its couples bear the next. It ends when the budget
    // is reached or a generation has no children, so the last generation may be cut short.
    void build_main_line(std::int64_t budget, int width) {
        t_.founder = add_stranger(0, 0);
        person(t_.founder).famc = 0;
        person(t_.founder).descendant = true;
        std::vector<std::int32_t> generation{t_.founder};
        // Reads the size afresh at each call, which lets marry and bear_children stop in the
        // middle of a generation.
        const auto full = [&] { return static_cast<std::int64_t>(t_.persons.size()) >= budget; };
        while (!generation.empty() && !full()) {
            ++t_.main_generations;
            const std::vector<std::int32_t> fams = marry(generation, full);
            // Starting from the founder alone the target is 3 (2.2 rounds down to 2, the floor
            // lifts it); 3 persons give 6, and 6 give 13.
            const std::size_t target = std::min<std::size_t>(
                width, std::max<std::size_t>(3, static_cast<std::size_t>(generation.size() * kGrowth)));
            generation = bear_children(fams, target, full);
        }
    }

    // Takes the list by value because it shuffles it. The shuffle decides who still gets a spouse
    // when the budget runs out halfway.
    std::vector<std::int32_t> marry(std::vector<std::int32_t> generation, const auto& full) {
        shuffle(generation);
        // A small generation marries almost completely, otherwise the line could easily die out in
        // its first steps.
        const double marries = generation.size() < 20 ? 0.95 : kMarries;
        std::vector<std::int32_t> fams;
        for (std::size_t i = 0; i < generation.size() && !full(); ++i) {
            const std::int32_t d = generation[i];
            // Someone may already have been taken as a cousin's spouse earlier in this loop; such
            // a person is passed over without a draw.
            if (person(d).married || !rng_.chance(marries)) continue;
            const int sex = person(d).sex;
            if (rng_.chance(kCousinMarriage)) {
                // When no partner is found, control falls through to a marriage with a stranger.
                if (const std::int32_t other = find_cousin(generation, d); other != 0) {
                    ++t_.cousin_marriages;
                    fams.push_back(sex == 0 ? add_family(d, other, marriage_year(d, other))
                                            : add_family(other, d, marriage_year(other, d)));
                    continue;
                }
            }
            fams.push_back(marry_stranger(d));
            if (rng_.chance(kRemarries)) {
                ++t_.remarriages;
                const std::int32_t f = marry_stranger(d);
                // Moves the second marriage 8 to 16 years beyond the year drawn for it; its small
                // weight leaves it about a tenth of the children of a first marriage.
                family(f).year = static_cast<std::int16_t>(family(f).year + rng_.between(8, 16));
                family(f).weight = 0.1f;
                fams.push_back(f);
            }
        }
        return fams;
    }

    std::int32_t marry_stranger(std::int32_t d) {
        const int sex = person(d).sex;
        if (sex == 1 && rng_.chance(kMissingHusband)) {
            ++t_.dangling_persons;
            return add_family(-t_.dangling_persons, d, marriage_year(0, d));
        }
        // The gap is subtracted, so its sign follows the sex: a man born in 100 gets a wife born
        // in 100..108, a woman born in 100 a husband born in 92..100.
        const int age_gap = sex == 0 ? -rng_.between(0, 8) : rng_.between(0, 8);
        const std::int32_t s = add_stranger(1 - sex, person(d).year - age_gap);
        return sex == 0 ? add_family(d, s, marriage_year(d, s)) : add_family(s, d, marriage_year(s, d));
    }

    // Tries eight random members and then returns 0, which keeps the cost constant even where
    // nobody fits.
    std::int32_t find_cousin(const std::vector<std::int32_t>& generation, std::int32_t d) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::int32_t o = generation[rng_.below(static_cast<std::uint32_t>(generation.size()))];
            const Person& a = person(d);
            const Person& b = person(o);
            if (o != d && !b.married && b.sex != a.sex && b.famc != a.famc) return o;
        }
        return 0;
    }

    std::vector<std::int32_t> bear_children(const std::vector<std::int32_t>& fams, std::size_t target,
                                            const auto& full) {
        std::vector<std::int32_t> next;
        // Must come before the fallback below, which picks an element of fams.
        if (fams.empty()) return next;
        double weights = 0;
        for (std::int32_t f : fams) weights += family(f).weight;
        for (std::int32_t f : fams) {
            // The means of all families add up to the target. With target 100, fifty first
            // marriages and two second ones the weights sum to 50.2: about 1.99 children for a
            // first marriage and 0.2 for a second.
            const double mean = static_cast<double>(target) * family(f).weight / weights;
            const int count = std::min(12, rng_.poisson(mean));
            for (int k = 0; k < count && !full(); ++k) next.push_back(add_child(f, k));
        }
        // If every family drew zero children, one child is forced so that the line goes on while
        // there is budget.
        if (next.empty() && !full()) next.push_back(add_child(fams[rng_.below(static_cast<std::uint32_t>(fams.size()))], 0));
        for (std::int32_t c : next) person(c).descendant = true;
        return next;
    }

    // A young unmarried man of the last complete generation of the line.
    std::int32_t pick_father() {
        const std::int32_t last = static_cast<std::int32_t>(t_.persons.size());
        // Searches from the highest number down, so the youngest generation is met first. A
        // positive famc leaves out the founder.
        for (std::int32_t n = last; n >= 1; --n) {
            const Person& x = person(n);
            if (x.descendant && x.sex == 0 && !x.married && x.famc > 0) return n;
        }
        const std::int32_t f = marry_stranger(t_.founder);  // a degenerate, tiny tree
        return add_child(f, 0);
    }

    // The mother's pedigree, built from her upwards: at each level the persons
    // whose parents are known get families, several of them grouped as
    // siblings (pedigree collapse: their descendants marry each other), while
    // the number of lines reaching the level stays within the walk's limit.
    std::int32_t build_pedigree(std::int64_t budget, int year) {
        const int levels = p_.ancestor_generations;
        // With a budget of 625 and 30 levels this is 20 persons per level, and the limit on lines
        // below becomes 80.
        const std::int64_t distinct = std::max<std::int64_t>(4, budget / levels);
        const std::int64_t entries = std::min<std::int64_t>(kPedigreeEntries, 4 * distinct);
        const std::int32_t mother = add_person(1, year + rng_.between(-3, 3));
        std::vector<std::int32_t> level{mother};
        // The number of ways down from that person to the mother. It exceeds 1 once siblings from
        // different branches share parents.
        std::vector<std::int64_t> lines(1, 1);  // lines[i] belongs to level[i]
        std::vector<std::int32_t> created;      // pedigree families, lowest first
        for (int depth = 0; depth < levels; ++depth) {
            std::vector<std::size_t> order(level.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            shuffle(order);
            std::vector<std::size_t> known;
            std::int64_t used = 0;
            for (std::size_t i : order) {
                // Father and mother each take over all lines of their child, hence the factor 2.
                // The first person is accepted whatever the count, so each level has a next one
                // and the pedigree reaches its full depth.
                if (used + 2 * lines[i] > entries && !known.empty()) continue;
                known.push_back(i);
                used += 2 * lines[i];
            }
            // Half as many couples as wanted persons. known holds at least one entry, so the upper
            // bound never falls below the lower.
            const std::size_t groups = static_cast<std::size_t>(
                std::clamp<std::int64_t>(distinct / 2, 1, static_cast<std::int64_t>(known.size())));
            std::vector<std::vector<std::size_t>> sibs(groups);
            for (std::size_t k = 0; k < known.size(); ++k) {
                std::size_t g = k % groups;
                // Husband and wife of one family are never siblings.
                for (std::size_t tries = 0; tries < groups && has_spouse(sibs[g], level, known[k]); ++tries)
                    g = (g + 1) % groups;
                // A candidate has one spouse, so the search above fails only when there is a
                // single group; a new one is opened then.
                if (has_spouse(sibs[g], level, known[k])) {
                    g = sibs.size();
                    sibs.emplace_back();
                }
                sibs[g].push_back(known[k]);
            }
            std::vector<std::int32_t> upper;
            std::vector<std::int64_t> upper_lines;
            for (const auto& group : sibs) {
                if (group.empty()) continue;
                int youngest = -100000;
                std::int64_t through = 0;
                for (std::size_t i : group) {
                    youngest = std::max<int>(youngest, person(level[i]).year);
                    through += lines[i];
                }
                const std::int32_t wife = add_person(1, youngest - rng_.between(20, 32));
                const std::int32_t husb = add_person(0, person(wife).year - rng_.between(0, 7));
                const std::int32_t f = add_family(husb, wife, person(wife).year + rng_.between(17, 22));
                created.push_back(f);
                for (std::size_t i : group) person(level[i]).famc = f;
                // Husband and wife must stay next to each other, at an even and the following odd
                // index: has_spouse relies on it.
                upper.insert(upper.end(), {husb, wife});
                // Both parents get the full sum: siblings reached by 3 and 5 lines give a father
                // and a mother with 8 each.
                upper_lines.insert(upper_lines.end(), {through, through});
            }
            level = std::move(upper);
            lines = std::move(upper_lines);
        }
        name_pedigree(created, mother);
        return mother;
    }

    bool has_spouse(const std::vector<std::size_t>& group, const std::vector<std::int32_t>& level,
                    std::size_t candidate) const {
        // Levels list couples as husband, wife: the spouse is the neighbour.
        const std::size_t spouse = candidate ^ 1u;
        // The bottom level holds the mother alone, at index 0, so her computed neighbour 1 lies
        // outside it.
        if (spouse >= level.size()) return false;
        return std::find(group.begin(), group.end(), spouse) != group.end();
    }

    // Names run from the oldest persons down, since children take the
    // husband's surname and given name. The pedigree was created level by
    // level from the mother upwards, so a higher number is an older level.
    void name_pedigree(const std::vector<std::int32_t>& created, std::int32_t mother) {
        const std::int32_t last = static_cast<std::int32_t>(t_.persons.size());
        // The pedigree is the last block appended so far, so mother..last covers it and nothing
        // else.
        for (std::int32_t n = last; n >= mother; --n) {
            Person& x = person(n);
            if (x.famc > 0) {
                const Person& father = person(family(x.famc).husb);
                x.birth_surname = father.birth_surname;
                x.father_name = father.given;
            } else {
                x.birth_surname = static_cast<std::int16_t>(rng_.below(kSurnameCount));
                x.father_name = static_cast<std::int16_t>(rng_.below(kMaleCount));
                if (rng_.chance(kDanglingFamc)) x.famc = -(++t_.dangling_families);
            }
        }
        // add_family ran before any surname here was known, so the wives' main surnames are set
        // again now.
        for (std::int32_t f : created) {
            const Family& fam = family(f);
            person(fam.wife).main_surname = person(fam.husb).birth_surname;
        }
    }

    // Years were counted from the founder's birth; move them so that the
    // youngest persons are born in the 2010s.
    void shift_years() {
        int latest = -100000;
        for (const Person& x : t_.persons) latest = std::max<int>(latest, x.year);
        const int shift = 2015 - latest;
        for (Person& x : t_.persons) x.year = static_cast<std::int16_t>(x.year + shift);
        for (Family& f : t_.families) f.year = static_cast<std::int16_t>(f.year + shift);
    }

    template <class T>
    void shuffle(std::vector<T>& v) {
        // Fisher-Yates on the builder's own generator; std::shuffle may draw differently from one
        // standard library to another. Lists of zero or one element are left alone and take no
        // draw.
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng_.below(static_cast<std::uint32_t>(i))]);
    }

    const TreeParams& p_;
    const std::int64_t extra_;  // persons the main line takes beyond its share
    Rng rng_;
    Tree t_;
};

}  // namespace

// The four words come from successive splitmix steps, so they differ and cannot all be zero, a
// state this generator would never leave.
Rng::Rng(std::uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

std::uint64_t Rng::next() {
    // The result and t use s_[1] as it was before the update, so both must be taken first.
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// Multiplies uniform draws until the product falls to exp(-mean) or below. For mean 2 the limit is
// about 0.135: draws 0.5, 0.6, 0.4 give 0.5, 0.3, 0.12 and so 2. The number of draws grows with
// the mean, which suits the small family means used here.
int Rng::poisson(double mean) {
    if (mean <= 0) return 0;
    const double limit = std::exp(-mean);
    int k = 0;
    double product = unit();
    while (product > limit) {
        ++k;
        product *= unit();
    }
    return k;
}

// The pedigree rarely uses its whole share; a second run gives the rest to
// the main line so that the tree has the asked size.
Tree build_tree(const TreeParams& params) {
    Tree tree = Builder(params, 0).run();
    const auto made = static_cast<std::int64_t>(tree.persons.size());
    // If 9700 of 10000 came out, the tree is built anew from the same seed with 300 more for the
    // main line. The larger budget can also change the width, so it is a different tree, close to
    // the asked size but not exact.
    if (made < params.persons) tree = Builder(params, params.persons - made).run();
    return tree;
}

}  // namespace gentree
