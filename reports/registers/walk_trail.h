#pragma once

#include <QtGlobal>
#include <unordered_set>
#include <vector>

// The lines of a register walk: for every collected entry, the person and the
// entry through which he or she was reached, back to the main person. A person
// met again on his or her own line closes a cycle in the family links (someone
// recorded as his own ancestor or descendant) and must not be walked again; a
// person met on another line is ordinary pedigree collapse and is walked once
// per line.
class WalkTrail {
public:
    void reset();
    // The main person; returns the node of the new entry.
    qint64 add_root(qint32 person_no);
    // A person reached from the entry `from_node`; returns the new node.
    qint64 add(qint32 person_no, qint64 from_node);
    // True when `person_no` is already on the line that ends at `node`
    // (that entry itself included).
    bool on_line(qint32 person_no, qint64 node) const;
    // True when `person_no` was collected before in this walk, on any line
    // (the main person included).
    bool collected(qint32 person_no) const { return seen(person_no); }

private:
    struct Node {
        qint32 person_no;
        qint64 from;   // -1 for the main person
    };
    std::vector<Node> nodes_;
    // Everybody collected so far: a person never seen before cannot be on any
    // line, so the walk up the line is only needed for repeats.
    // Numbers from an import are small and dense: a bit per number up to
    // kDenseLimit, a hash for the others.
    static constexpr qint32 kDenseLimit = 1 << 26;
    void mark_seen(qint32 person_no);
    bool seen(qint32 person_no) const;
    std::vector<bool> seen_dense_;
    std::unordered_set<qint32> seen_;
};
