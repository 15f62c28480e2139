/*
 * Stores the walk as a tree in one vector, each node holding its predecessor's index. Adding an
 * entry also marks its person as seen, which lets the cycle test skip climbing for newcomers.
 */
#include "reports/registers/walk_trail.h"

#include <algorithm>

void WalkTrail::reset() {
    nodes_.clear();
    seen_dense_.clear();
    seen_.clear();
}

qint64 WalkTrail::add_root(qint32 person_no) {
    reset();
    return add(person_no, -1);
}

qint64 WalkTrail::add(qint32 person_no, qint64 from_node) {
    nodes_.push_back({person_no, from_node});
    mark_seen(person_no);
    return static_cast<qint64>(nodes_.size()) - 1;
}

bool WalkTrail::on_line(qint32 person_no, qint64 node) const {
    if (!seen(person_no)) return false;
    // With root 5 at node 0 and 7 added from it, on_line(5, 1) checks node 1, then 0, and returns
    // true.
    for (qint64 i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].from)
        if (nodes_[static_cast<size_t>(i)].person_no == person_no) return true;
    return false;
}

void WalkTrail::mark_seen(qint32 person_no) {
    if (person_no < 0 || person_no >= kDenseLimit) {
        seen_.insert(person_no);
        return;
    }
    // Doubling keeps rising numbers from resizing each time: at size 101, number 101 grows it to
    // 202.
    if (size_t(person_no) >= seen_dense_.size())
        seen_dense_.resize(std::max(size_t(person_no) + 1, 2 * seen_dense_.size()));
    seen_dense_[size_t(person_no)] = true;
}

bool WalkTrail::seen(qint32 person_no) const {
    if (person_no < 0 || person_no >= kDenseLimit) return seen_.contains(person_no);
    return size_t(person_no) < seen_dense_.size() && seen_dense_[size_t(person_no)];
}
