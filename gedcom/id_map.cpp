#include "gedcom/id_map.h"

#include "gedcom/gedcom_input.h"
#include "gedcom/messages.h"

#include <algorithm>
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

bool is_ascii_letter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// An id text read as ASCII letters followed by 1 to 10 ASCII digits ("I12",
// "IND0012", "12"): the letters, the number of the digits ("IND0012" stands
// for 12), and whether the digits are written plainly, without a leading zero.
struct NumberedId {
    QStringView letters;
    qint32 number = 0;  // 0: the id stands for no number in range
    bool plain = false;
};

NumberedId numbered_id(QStringView id) {
    NumberedId out;
    qsizetype i = 0;
    while (i < id.size() && is_ascii_letter(id[i])) ++i;
    const qsizetype digits = id.size() - i;
    if (digits < 1 || digits > 10) return out;
    qint64 value = 0;
    for (qsizetype k = i; k < id.size(); ++k) {
        if (id[k] < u'0' || id[k] > u'9') return out;
        value = value * 10 + (id[k].unicode() - u'0');
    }
    if (value < 1 || value > kMaxNumber) return out;
    out.letters = id.left(i);
    out.number = static_cast<qint32>(value);
    out.plain = id[i] != u'0';
    return out;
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

QStringView IdMap::header_id(const QString& line) { return id_between(line, 3); }
QStringView IdMap::reference_id(const QString& line) { return id_between(line, 8); }

std::optional<IdMap::Set> IdMap::record_set(const QString& line) {
    if (line.size() < 4 || line[0] != u'0' || line[1] != u' ' || line[2] != u'@') return std::nullopt;
    const qsizetype close = line.indexOf(u'@', 3);
    if (close < 0 || close + 1 >= line.size() || line[close + 1] != u' ') return std::nullopt;
    QStringView tag = QStringView(line).mid(close + 2);
    if (const qsizetype blank = tag.indexOf(u' '); blank >= 0) tag = tag.left(blank);
    if (tag == u"INDI") return Persons;
    if (tag == u"FAM") return Families;
    if (tag == u"SOUR") return Sources;
    return std::nullopt;
}

int IdMap::letters_index(QStringView letters) {
    if (const int k = find_letters(letters); k >= 0) return k;
    if (letters_.size() >= kMaxLetters) return -1;
    letters_.push_back(letters.toString());
    const int k = int(letters_.size() - 1);
    letters_by_text_.insert(letters_.back(), k);
    return k;
}

// Most files write one set of letters for all persons ("I") and one for all
// families ("F"): the first few are compared directly, without hashing.
int IdMap::find_letters(QStringView letters) const {
    const size_t direct = std::min<size_t>(letters_.size(), 4);
    for (size_t k = 0; k < direct; ++k)
        if (letters_[k] == letters) return int(k);
    if (letters_.size() <= direct) return -1;
    return letters_by_text_.value(letters.toString(), -1);
}

bool IdMap::is_reference(const QString& line, Set* set) {
    if (line.size() < 8 || line[7] != u'@') return false;
    const QStringView tag = QStringView(line).mid(2, 4);
    if (tag == u"FAMC") *set = Families;
    else if (tag == u"HUSB" || tag == u"WIFE") *set = Persons;
    else if (tag == u"SOUR") *set = Sources;
    else return false;
    return !QStringView(line).mid(7).startsWith(u"@VOID@");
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
    const NumberedId numbered = numbered_id(id);
    if (const int letters = numbered.plain ? letters_index(numbered.letters) : -1; letters >= 0) {
        const qint32 n = numbered.number;
        Entry& e = ids.table.at(n);
        // The plain slot of a number belongs to the first plain text met for
        // it ("I12"); another one ("P12") is kept by its text.
        if ((e.flags & kPlainSeen) && e.letters != letters) {
            meet_other(ids, id, n, header_line, pending, set);
            return;
        }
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
        e.letters = quint16(letters);
        if (!(e.flags & kTaken)) {
            e.flags |= kTaken;
            ids.max_number = std::max(ids.max_number, n);
            return;
        }
        // An earlier text ("0012") took the number.
        e.flags |= kPlainFresh;
        ids.other.insert(id.toString(), 0);
        pending.push_back({set, id.toString(), 0});
        return;
    }
    meet_other(ids, id, numbered.number, header_line, pending, set);
}

void IdMap::meet_other(Ids& ids, QStringView id, qint32 number, qint64 header_line, std::vector<Pending>& pending,
                       int set) {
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
    if (number > 0) {
        Entry& e = ids.table.at(number);
        if (!(e.flags & kTaken)) {
            e.flags |= kTaken;
            ids.other.insert(text, number);
            ids.max_number = std::max(ids.max_number, number);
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
    while (input.read_line(line)) {
        notes_.take(line);
        if (line.startsWith(u'0')) {
            if (input.at_end()) continue;  // the very last line starts no record
            if (const auto set = record_set(line)) meet(*set, header_id(line), input.line_number(), pending);
            continue;
        }
        Set set;
        if (is_reference(line, &set)) meet(set, reference_id(line), 0, pending);
    }
    notes_.finish();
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
    const NumberedId numbered = numbered_id(id);
    if (numbered.plain) {
        const Entry* e = ids.table.find(numbered.number);
        // A plain text is either the owner of its number's slot, or kept by
        // its text when another one owns the slot; never met otherwise.
        if (!e || !(e->flags & kPlainSeen)) return 0;
        if (e->letters == find_letters(numbered.letters) && !(e->flags & kPlainFresh)) return numbered.number;
    }
    return ids.other.value(id.toString(), 0);
}

bool IdMap::has_record(Set set, QStringView id) const {
    const Ids& ids = sets_[set];
    const NumberedId numbered = numbered_id(id);
    if (numbered.plain) {
        const Entry* e = ids.table.find(numbered.number);
        if (e && (e->flags & kPlainSeen) && e->letters == find_letters(numbered.letters))
            return (e->flags & kPlainHeader) != 0;
    }
    return ids.other_first_header.contains(id.toString());
}

QStringList IdMap::duplicates() const {
    QStringList out;
    for (int set = 0; set < 2; ++set) {
        for (const auto& [id, lines] : sets_[set].repeated_ids) {
            QStringList numbers;
            for (qint64 l : lines) numbers << QString::number(l);
            out << gedcom_text::duplicate_id_line(u'@' + id + u'@', numbers.join(QStringLiteral(", ")));
        }
    }
    return out;
}
