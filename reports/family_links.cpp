#include "reports/family_links.h"

#include "store/database.h"

#include <algorithm>

// Families by one partner, grouped by that partner in stored order (the index
// on the partner field keeps equal values in rowid order). Only integer values
// can equal the person numbers the walks look for.
void FamilyLinks::load_role(Database& db, const char* role, const char* other, Role& out) {
    auto stmt = db.prepare(QStringLiteral("SELECT %1, N, %2 FROM Familys WHERE typeof(%1) = 'integer' "
                                          "ORDER BY %1, rowid")
                               .arg(QLatin1String(role), QLatin1String(other)));
    Group* group = nullptr;
    qint64 key = 0;
    while (stmt->step()) {
        const qint64 person = stmt->column_int64(0);
        if (!group || person != key) {
            key = person;
            group = &out.groups[person];
            group->first_family = stmt->column_is_null(1) ? 0 : stmt->column_int64(1);
            group->from = static_cast<qint32>(out.partners.size());
        }
        // The partner as the spouse lines read it from the row.
        const QVariant partner = stmt->column(2);
        if (!partner.isNull() && partner.toInt() > 0) {
            out.partners.push_back(partner.toInt());
            ++group->size;
        }
    }
}

void FamilyLinks::load(Database& db) {
    load_role(db, "HUSB", "WIFE", husband_);
    load_role(db, "WIFE", "HUSB", wife_);

    // The children's order comes from the index on (FAMC, DR2) alone; their
    // numbers and names from one pass over Persons in stored order. Reading
    // them through the index instead would seek each row at random.
    auto order = db.prepare(QStringLiteral(
        "SELECT FAMC, rowid FROM Persons WHERE typeof(FAMC) = 'integer' ORDER BY FAMC, DR2, rowid"));
    std::pair<qint32, qint32>* group = nullptr;
    qint64 key = 0;
    while (order->step()) {
        const qint64 family = order->column_int64(0);
        if (!group || family != key) {
            key = family;
            group = &children_of_[family];
            group->first = static_cast<qint32>(children_.size());
        }
        children_.push_back(Child{order->column_int64(1)});
        ++group->second;
    }
    std::vector<std::pair<qint64, qint32>> by_rowid;   // rowid -> index in children_
    by_rowid.reserve(children_.size());
    for (size_t i = 0; i < children_.size(); ++i)
        by_rowid.emplace_back(children_[i].rowid, static_cast<qint32>(i));
    std::sort(by_rowid.begin(), by_rowid.end());

    auto rows = db.prepare(QStringLiteral("SELECT rowid, N, FIO FROM Persons ORDER BY rowid"));
    auto next = by_rowid.begin();
    while (next != by_rowid.end() && rows->step()) {
        const qint64 rowid = rows->column_int64(0);
        if (rowid < next->first) continue;
        Child& c = children_[size_t(next->second)];
        ++next;
        c.n = rows->column(1).toInt();
        c.fio_null = rows->column_is_null(2);
        if (!c.fio_null) {
            const QString fio = rows->column(2).toString();
            c.fio_from = static_cast<qint32>(names_.size());
            c.fio_size = static_cast<qint32>(fio.size());
            names_ += fio;
        }
    }
    names_.squeeze();
    children_.shrink_to_fit();
}

std::optional<qint64> FamilyLinks::first_family_as_husband(qint64 person) const {
    const auto it = husband_.groups.find(person);
    if (it == husband_.groups.end()) return std::nullopt;
    return it->second.first_family;
}

std::optional<qint64> FamilyLinks::first_family_as_wife(qint64 person) const {
    const auto it = wife_.groups.find(person);
    if (it == wife_.groups.end()) return std::nullopt;
    return it->second.first_family;
}

std::span<const qint32> FamilyLinks::partners(const Role& role, qint64 person) {
    const auto it = role.groups.find(person);
    if (it == role.groups.end()) return {};
    return std::span<const qint32>(role.partners).subspan(size_t(it->second.from), size_t(it->second.size));
}

std::span<const qint32> FamilyLinks::partners_as_husband(qint64 person) const {
    return partners(husband_, person);
}

std::span<const qint32> FamilyLinks::partners_as_wife(qint64 person) const {
    return partners(wife_, person);
}

std::span<const FamilyLinks::Child> FamilyLinks::children(qint64 family) const {
    const auto it = children_of_.find(family);
    if (it == children_of_.end()) return {};
    return std::span<const Child>(children_).subspan(size_t(it->second.first), size_t(it->second.second));
}
