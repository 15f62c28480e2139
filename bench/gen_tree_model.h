#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The synthetic family tree built by tarvenga-gentree before it is written as
// GEDCOM. Numbers are the GEDCOM numbers: person n is "@In@", family f "@Ff@".
namespace gentree {

// Deterministic, fast and identical on every platform (unlike the standard
// distributions, whose output the C++ library may choose).
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    // Uniform in [0, n); n > 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>((next() >> 32) * n >> 32); }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + static_cast<int>(below(static_cast<std::uint32_t>(hi - lo + 1))); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    int poisson(double mean);

private:
    std::uint64_t s_[4];
};

struct Person {
    std::int32_t famc = 0;          // family number; 0 none; negative: -k-th dangling reference
    std::int16_t father_name = -1;  // index into kMaleNames, for the patronymic; -1 none
    std::int16_t given = 0;         // index into kMaleNames or kFemaleNames
    std::int16_t birth_surname = -1;  // the father's surname; -1 none
    std::int16_t main_surname = -1;   // married women: the husband's; else -1
    std::int16_t year = 0;          // birth year, relative until the tree is finished
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t sex = 0;           // 0 man, 1 woman
    bool descendant = false;        // a descendant of the founder couple
    bool married = false;
};

struct Family {
    std::int32_t husb = 0;  // person number; 0 none; negative: -k-th dangling reference
    std::int32_t wife = 0;
    std::int16_t year = 0;  // year of the marriage
    float weight = 1.0f;    // share of the generation's children
};

struct TreeParams {
    std::int64_t persons = 10000;
    std::uint64_t seed = 1;
    int min_generations = 30;     // the founder's line is at least this deep
    int max_width = 9000;         // descendants per generation at most
    int ancestor_generations = 30;  // depth of the deep person's mother's pedigree
};

struct Tree {
    std::vector<Person> persons;    // persons[n - 1] is person n
    std::vector<Family> families;   // families[f - 1] is family f
    std::int32_t founder = 0;       // founder of the main line (a man)
    std::int32_t deep_person = 0;   // the person with the deepest pedigree
    int main_generations = 0;       // generations of the founder's descendants
    int dangling_families = 0;      // dangling FAMC references made
    int dangling_persons = 0;       // dangling HUSB/WIFE references made
    int cousin_marriages = 0;
    int remarriages = 0;
};

Tree build_tree(const TreeParams& params);

// Number written for a dangling reference: beyond every real number.
inline std::int64_t dangling_number(std::int64_t real_count, std::int32_t ref) {
    return real_count + 1000000 - static_cast<std::int64_t>(ref);
}

// Figures of the register walks over the tree, as the program walks them: the
// ascending walk does not merge persons reached along two lines, the
// descending one takes the first family where the person is husband, or the
// first where she is wife.
struct WalkFigures {
    std::int64_t entries = 0;
    int generations = 0;
    std::int64_t widest = 0;     // the largest generation list
    bool over_limit = false;     // a generation list reached 9998 entries
};
WalkFigures ascending_walk(const Tree& tree, std::int32_t person);
WalkFigures descending_walk(const Tree& tree, std::int32_t person);
std::int64_t count_descendants(const Tree& tree);

}  // namespace gentree
