/*
 * Records a walk as nodes holding a person and the index of the node they were reached from, so
 * any line can be climbed back to its root, whose link is -1.
 */
#include "reports/walk_trail.h"

void WalkTrail::reset() {
    nodes_.clear();
    seen_.clear();
}

qint64 WalkTrail::add_root(qint32 person_no) {
    reset();
    return add(person_no, -1);
}

qint64 WalkTrail::add(qint32 person_no, qint64 from_node) {
    nodes_.push_back({person_no, from_node});
    seen_.insert(person_no);
    return static_cast<qint64>(nodes_.size()) - 1;
}

bool WalkTrail::on_line(qint32 person_no, qint64 node) const {
    // seen_ covers every branch: a miss settles the answer, a hit still needs the climb.
    if (!seen_.contains(person_no)) return false;
    for (qint64 i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].from)
        if (nodes_[static_cast<size_t>(i)].person_no == person_no) return true;
    return false;
}
