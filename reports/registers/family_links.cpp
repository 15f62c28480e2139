#include "reports/registers/family_links.h"

#include "store/database.h"

#include <algorithm>

// Families by one partner, grouped by that partner, in stored order within a
// group. Only integer values can equal the person numbers the walks look for.
void FamilyLinks::load_role(const std::vector<FamilyRow>& families, bool husband, Role& out) {
    std::vector<const FamilyRow*> rows;
    rows.reserve(families.size());
    for (const FamilyRow& f : families)
        if (husband ? f.husb_is_integer : f.wife_is_integer) rows.push_back(&f);
    // Stable: equal partners keep the stored order the rows came in.
    auto key = [husband](const FamilyRow* f) { return husband ? f->husb : f->wife; };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const FamilyRow* a, const FamilyRow* b) { return key(a) < key(b); });
    std::vector<std::pair<qint64, Group>> groups;
    for (const FamilyRow* f : rows) {
        const qint64 person = key(f);
        if (groups.empty() || person != groups.back().first) {
            Group g;
            g.from = static_cast<qint32>(out.partners.size());
            g.families_from = static_cast<qint32>(out.families.size());
            groups.emplace_back(person, g);
        }
        out.families.push_back(f->n);
        ++groups.back().second.families_size;
        // The partner as the spouse lines read it from the row.
        const QVariant& partner = husband ? f->wife_value : f->husb_value;
        if (!partner.isNull() && partner.toInt() > 0) {
            out.partners.push_back(partner.toInt());
            ++groups.back().second.size;
        }
    }
    out.groups.build(groups);
}

void FamilyLinks::load(Database& db, bool with_names) {
    // Familys is read once in stored order and grouped in memory by each
    // partner.
    {
        const std::vector<FamilyRow> families = family_queries::family_rows(db);
        load_role(families, true, husband_);
        load_role(families, false, wife_);
    }

    // The children's order comes from the index alone; their names from one
    // pass over Persons in stored order. Reading them through the index
    // instead would seek each row at random.
    std::vector<std::pair<qint64, std::pair<qint32, qint32>>> families;
    children_.reserve(size_t(db.row_count(QStringLiteral("Persons"))));
    family_queries::children_in_order(db, [&](qint64 family, qint64 rowid) {
        if (families.empty() || family != families.back().first)
            families.push_back({family, {static_cast<qint32>(children_.size()), 0}});
        children_.push_back(Child{rowid});
        ++families.back().second.second;
    });
    children_of_.build(families);
    if (!with_names) return;

    std::vector<std::pair<qint64, qint32>> by_rowid;   // rowid -> index in children_
    by_rowid.reserve(children_.size());
    for (size_t i = 0; i < children_.size(); ++i)
        by_rowid.emplace_back(children_[i].rowid, static_cast<qint32>(i));
    std::sort(by_rowid.begin(), by_rowid.end());

    auto next = by_rowid.begin();
    family_queries::names_by_rowid(db, [&](qint64 rowid, bool is_null, QByteArrayView fio) {
        if (next == by_rowid.end()) return false;
        if (rowid < next->first) return true;
        Child& c = children_[size_t(next->second)];
        ++next;
        c.fio_null = is_null;
        if (!c.fio_null) {
            c.fio_from = static_cast<qint64>(names_.size());
            c.fio_size = static_cast<qint32>(fio.size());
            names_.append(fio.data(), size_t(fio.size()));
        }
        return next != by_rowid.end();
    });
    names_.shrink_to_fit();
}

void FamilyLinks::add_families(const Role& role, qint64 person, std::vector<qint64>& out) {
    const Group* g = role.groups.find(person);
    if (!g) return;
    for (qint32 i = 0; i < g->families_size; ++i)
        add_family_once(out, role.families[size_t(g->families_from + i)]);
}

std::vector<qint64> FamilyLinks::families_of(qint64 person) const {
    std::vector<qint64> out;
    add_families(husband_, person, out);
    add_families(wife_, person, out);
    return out;
}

std::span<const qint32> FamilyLinks::partners(const Role& role, qint64 person) {
    const Group* g = role.groups.find(person);
    if (!g) return {};
    return std::span<const qint32>(role.partners).subspan(size_t(g->from), size_t(g->size));
}

std::span<const qint32> FamilyLinks::partners_as_husband(qint64 person) const {
    return partners(husband_, person);
}

std::span<const qint32> FamilyLinks::partners_as_wife(qint64 person) const {
    return partners(wife_, person);
}

std::span<const FamilyLinks::Child> FamilyLinks::children(qint64 family) const {
    const auto* g = children_of_.find(family);
    if (!g) return {};
    return std::span<const Child>(children_).subspan(size_t(g->first), size_t(g->second));
}

void add_family_once(std::vector<qint64>& families, qint64 family) {
    // A person has a handful of families: a linear test is the cheapest.
    if (family <= 0 || std::find(families.begin(), families.end(), family) != families.end()) return;
    families.push_back(family);
}

std::vector<qint64> families_of(Database& db, qint64 person) {
    std::vector<qint64> out;
    for (const bool husband : {true, false})
        family_queries::families_by_partner(db, person, husband,
                                            [&out](qint64 family) { add_family_once(out, family); });
    return out;
}
