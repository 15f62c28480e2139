#include "gedcom/id_map.h"

#include "gedcom/gedcom_input.h"
#include "gedcom/messages.h"

#include <limits>
#include <optional>

namespace {

constexpr qint32 kMaxNumber = std::numeric_limits<qint32>::max();
// The vector of entries covers at least this many numbers before it grows
// with the count of entries.
constexpr qsizetype kDenseFloor = 65536;

QStringView id_between(const QString& line, qsizetype from) {
    if (from >= line.size()) return {};
    const qsizetype close = line.indexOf(u'@', from);
    return QStringView(line).mid(from, close < 0 ? line.size() - from : close - from);
}

// Value of an id text made of 1 to 10 decimal digits, nullopt for any other.
std::optional<qint64> digits_value(QStringView id) {
    if (id.isEmpty() || id.size() > 10) return std::nullopt;
    qint64 value = 0;
    for (QChar c : id) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The number an id text stands for when it is a decimal number in range
// ("0012" stands for 12).
std::optional<qint32> decimal_number(QStringView id) {
    const auto value = digits_value(id);
    if (!value || *value < 1 || *value > kMaxNumber) return std::nullopt;
    return static_cast<qint32>(*value);
}

// The number of an id text that is a number in range written plainly, without
// leading zeros ("12", not "0012"): the one text that can stand for it.
std::optional<qint32> plain_number(QStringView id) {
    if (id.isEmpty() || id.front() == u'0') return std::nullopt;
    return decimal_number(id);
}

}  // namespace

// One id met during the scan that waits for a fresh number: a new id text
// (with its set) or a repeated header (with its line).
struct IdMap::Pending {
    int set;
    QString id;
    qint64 repeated_line;  // 0 for a new id text
};

// ------------------------------------------------------------------ Table

const IdMap::Entry* IdMap::Table::find(qint32 n) const {
    if (n >= 0 && static_cast<size_t>(n) < dense_.size()) {
        const Entry& e = dense_[static_cast<size_t>(n)];
        return e.flags ? &e : nullptr;
    }
    const auto it = sparse_.constFind(n);
    return it == sparse_.cend() ? nullptr : &it.value();
}

IdMap::Entry& IdMap::Table::at(qint32 n) {
    const auto index = static_cast<size_t>(n);
    if (n >= 0 && index >= dense_.size() && n < 2 * count_ + kDenseFloor) {
        const size_t size = std::max(index + 1, dense_.size() * 2);
        dense_.resize(size);
        // Entries the vector covers now move there from the hash.
        for (auto it = sparse_.begin(); it != sparse_.end();) {
            if (it.key() >= 0 && static_cast<size_t>(it.key()) < size) {
                dense_[static_cast<size_t>(it.key())] = it.value();
                it = sparse_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (n >= 0 && index < dense_.size()) {
        Entry& e = dense_[index];
        if (e.flags == 0) ++count_;
        return e;
    }
    auto it = sparse_.find(n);
    if (it == sparse_.end()) {
        ++count_;
        it = sparse_.insert(n, Entry{});
    }
    return it.value();
}

// ------------------------------------------------------------------ IdMap

QStringView IdMap::header_id(const QString& line) { return id_between(line, 4); }
QStringView IdMap::reference_id(const QString& line) { return id_between(line, 9); }

bool IdMap::is_reference(const QString& line, Set* set) {
    if (line.size() < 8 || line[7] != u'@') return false;
    const QStringView tag = QStringView(line).mid(2, 4);
    if (tag == u"FAMC") *set = Families;
    else if (tag == u"HUSB" || tag == u"WIFE") *set = Persons;
    else return false;
    return true;
}

void IdMap::note_repeat(Ids& ids, const QString& id, qint64 first_line, qint64 header_line) {
    auto slot = ids.repeated_index.constFind(id);
    if (slot == ids.repeated_index.cend()) {
        slot = ids.repeated_index.insert(id, ids.repeated_ids.size());
        ids.repeated_ids.emplace_back(id, QList<qint64>{first_line});
    }
    ids.repeated_ids[*slot].second.append(header_line);
}

void IdMap::meet(int set, QStringView id, qint64 header_line, std::vector<Pending>& pending) {
    Ids& ids = sets_[set];
    if (const auto n = plain_number(id)) {
        Entry& e = ids.table.at(*n);
        if (header_line > 0) {
            if (e.flags & kPlainHeader) {
                note_repeat(ids, id.toString(), e.first_header, header_line);
                pending.push_back({set, id.toString(), header_line});
                return;
            }
            e.flags |= kPlainHeader;
            e.first_header = header_line;
        }
        if (e.flags & kPlainSeen) return;
        e.flags |= kPlainSeen;
        if (!(e.flags & kTaken)) {
            e.flags |= kTaken;
            ids.max_number = std::max(ids.max_number, *n);
            return;
        }
        // An earlier text ("0012") took the number.
        e.flags |= kPlainFresh;
        ids.other.insert(id.toString(), 0);
        pending.push_back({set, id.toString(), 0});
        return;
    }

    const QString text = id.toString();
    if (header_line > 0) {
        const auto first = ids.other_first_header.constFind(text);
        if (first != ids.other_first_header.cend()) {
            note_repeat(ids, text, *first, header_line);
            pending.push_back({set, text, header_line});
            return;
        }
        ids.other_first_header.insert(text, header_line);
    }
    if (ids.other.contains(text)) return;
    if (const auto n = decimal_number(id)) {
        Entry& e = ids.table.at(*n);
        if (!(e.flags & kTaken)) {
            e.flags |= kTaken;
            ids.other.insert(text, *n);
            ids.max_number = std::max(ids.max_number, *n);
            return;
        }
    }
    ids.other.insert(text, 0);
    pending.push_back({set, text, 0});
}

void IdMap::scan(GedcomInput& input) {
    *this = IdMap();
    std::vector<Pending> pending;
    QString line;
    input.read_line(line);  // the file's own header line
    while (input.read_line(line)) {
        if (line.startsWith(u'0')) {
            if (input.at_end() || line.size() < 4 || line[2] != u'@') continue;
            if (line[3] == u'I') meet(Persons, header_id(line), input.line_number(), pending);
            else if (line[3] == u'F') meet(Families, header_id(line), input.line_number(), pending);
            continue;
        }
        Set set;
        if (is_reference(line, &set)) meet(set, reference_id(line), 0, pending);
    }
    input.rewind();

    for (Ids& ids : sets_) ids.next_fresh = qint64(ids.max_number) + 1;
    for (const Pending& p : pending) {
        Ids& ids = sets_[p.set];
        if (p.repeated_line > 0) ids.repeated.insert(p.repeated_line, fresh(ids));
        else ids.other[p.id] = fresh(ids);
    }
}

// Counts up above the file's largest number; past the 32-bit limit it takes
// the lowest numbers no id has taken.
qint32 IdMap::fresh(Ids& ids) {
    for (;;) {
        if (ids.next_fresh > kMaxNumber) ids.next_fresh = 1;
        const auto n = static_cast<qint32>(ids.next_fresh++);
        const Entry* e = ids.table.find(n);
        if (e && (e->flags & kTaken)) continue;
        ids.table.at(n).flags |= kTaken;
        return n;
    }
}

qint32 IdMap::header_number(Set set, QStringView id, qint64 line_no) const {
    const Ids& ids = sets_[set];
    if (!ids.repeated.isEmpty())
        if (const auto it = ids.repeated.constFind(line_no); it != ids.repeated.cend()) return *it;
    return reference_number(set, id);
}

qint32 IdMap::reference_number(Set set, QStringView id) const {
    const Ids& ids = sets_[set];
    if (const auto n = plain_number(id)) {
        const Entry* e = ids.table.find(*n);
        if (!e || !(e->flags & kPlainSeen)) return 0;
        if (e->flags & kPlainFresh) return ids.other.value(id.toString(), 0);
        return *n;
    }
    return ids.other.value(id.toString(), 0);
}

QStringList IdMap::duplicates() const {
    QStringList out;
    const QString prefix[2] = {QStringLiteral("@I"), QStringLiteral("@F")};
    for (int set = 0; set < 2; ++set) {
        for (const auto& [id, lines] : sets_[set].repeated_ids) {
            QStringList numbers;
            for (qint64 l : lines) numbers << QString::number(l);
            out << gedcom_text::duplicate_id_line(prefix[set] + id + u'@', numbers.join(QStringLiteral(", ")));
        }
    }
    return out;
}
