/*
 * Measures how large a register gets when the tree is walked up from one person or down from
 * another. Both walks hold one generation as a list of person numbers, build the next list from it
 * and stop at an empty one, adding up the sizes on the way. A person reached along two lines is
 * listed twice, so the entries can far exceed the persons. The walks keep no record of visited
 * persons and end only because nobody in the tree is their own ancestor.
 */
#include "bench/gen_tree_model.h"

#include <algorithm>

namespace gentree {

namespace {

constexpr std::size_t kGenerationLimit = 9998;

bool is_person(const Tree& t, std::int32_t n) {
    return n > 0 && static_cast<std::size_t>(n) <= t.persons.size();
}

// Children of every family, in person order (the order of the file).
struct Children {
    std::vector<std::int32_t> start;  // per family, 1-based; start[f]..start[f+1]
    std::vector<std::int32_t> list;
};

// A counting sort by family. Counts go one slot too far, so that the running sum turns start[f]
// into the first index of family f: two children in family 1 and one in family 2 give 0, 0, 2, 3.
// Dangling families are left out.
Children children_of(const Tree& t) {
    Children c;
    c.start.assign(t.families.size() + 2, 0);
    for (const Person& p : t.persons)
        if (p.famc > 0) ++c.start[static_cast<std::size_t>(p.famc) + 1];
    for (std::size_t f = 1; f < c.start.size(); ++f) c.start[f] += c.start[f - 1];
    c.list.resize(static_cast<std::size_t>(c.start.back()));
    // A moving copy of the starts, so that start itself stays intact for the readers.
    std::vector<std::int32_t> fill(c.start.begin(), c.start.end());
    for (std::size_t i = 0; i < t.persons.size(); ++i) {
        const std::int32_t f = t.persons[i].famc;
        if (f > 0) c.list[static_cast<std::size_t>(fill[static_cast<std::size_t>(f)]++)] = static_cast<std::int32_t>(i + 1);
    }
    return c;
}

}  // namespace

WalkFigures ascending_walk(const Tree& t, std::int32_t start) {
    WalkFigures w;
    std::vector<std::int32_t> cur{start}, next;
    w.entries = 1;
    while (!cur.empty()) {
        ++w.generations;
        next.clear();
        for (std::int32_t p : cur) {
            const std::int32_t f = t.persons[static_cast<std::size_t>(p - 1)].famc;
            if (f <= 0 || static_cast<std::size_t>(f) > t.families.size()) continue;
            // Tested before a couple is added, so a list can end at 9999 at most; later couples of
            // that generation are not counted.
            if (next.size() >= kGenerationLimit) {
                w.over_limit = true;
                continue;
            }
            const Family& fam = t.families[static_cast<std::size_t>(f - 1)];
            for (std::int32_t parent : {fam.husb, fam.wife})
                if (is_person(t, parent)) next.push_back(parent);
        }
        w.entries += static_cast<std::int64_t>(next.size());
        w.widest = std::max<std::int64_t>(w.widest, static_cast<std::int64_t>(next.size()));
        cur.swap(next);
    }
    return w;
}

WalkFigures descending_walk(const Tree& t, std::int32_t start) {
    // The families whose children the walk seeks: those where the person is
    // husband, then those where he or she is wife, each in file order, a
    // family naming the person twice taken once.
    std::vector<std::vector<std::int32_t>> as_husb(t.persons.size() + 1), as_wife(t.persons.size() + 1);
    for (std::size_t i = 0; i < t.families.size(); ++i) {
        const Family& f = t.families[i];
        const std::int32_t n = static_cast<std::int32_t>(i + 1);
        if (is_person(t, f.husb)) as_husb[static_cast<std::size_t>(f.husb)].push_back(n);
        if (is_person(t, f.wife) && f.wife != f.husb) as_wife[static_cast<std::size_t>(f.wife)].push_back(n);
    }
    const Children kids = children_of(t);
    WalkFigures w;
    std::vector<std::int32_t> cur{start}, next;
    w.entries = 1;
    while (!cur.empty()) {
        ++w.generations;
        next.clear();
        for (std::int32_t p : cur) {
            const auto i = static_cast<std::size_t>(p);
            for (const auto* families : {&as_husb[i], &as_wife[i]})
                for (const std::int32_t f : *families) {
                    const auto fi = static_cast<std::size_t>(f);
                    for (std::int32_t k = kids.start[fi]; k < kids.start[fi + 1]; ++k)
                        next.push_back(kids.list[static_cast<std::size_t>(k)]);
                }
        }
        // Only sets the flag: the downward lists are not cut, and the figures cover the whole
        // walk.
        if (next.size() >= kGenerationLimit) w.over_limit = true;
        w.entries += static_cast<std::int64_t>(next.size());
        w.widest = std::max<std::int64_t>(w.widest, static_cast<std::int64_t>(next.size()));
        cur.swap(next);
    }
    return w;
}

// Goes by the flag, so each person counts once however many lines lead there; the founder is
// included.
std::int64_t count_descendants(const Tree& t) {
    return std::count_if(t.persons.begin(), t.persons.end(), [](const Person& p) { return p.descendant; });
}

}  // namespace gentree
