#include "gedcom/id_map.h"

#include "gedcom/gedcom_input.h"
#include "gedcom/messages.h"

#include <limits>
#include <optional>

namespace {

constexpr qint32 kMaxNumber = std::numeric_limits<qint32>::max();

QString id_between(const QString& line, qsizetype from) {
    if (from >= line.size()) return QString();
    const qsizetype close = line.indexOf(u'@', from);
    return line.mid(from, close < 0 ? -1 : close - from);
}

// The number an id text stands for when it is a plain decimal number in range.
std::optional<qint32> decimal_number(const QString& id) {
    if (id.isEmpty() || id.size() > 10) return std::nullopt;
    qint64 value = 0;
    for (QChar c : id) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < 1 || value > kMaxNumber) return std::nullopt;
    return static_cast<qint32>(value);
}

// One id met during the scan that waits for a fresh number: a new id text
// (with its set) or a repeated header (with its line).
struct Pending {
    int set;
    QString id;
    qint64 repeated_line;  // 0 for a new id text
};

}  // namespace

QString IdMap::header_id(const QString& line) { return id_between(line, 4); }
QString IdMap::reference_id(const QString& line) { return id_between(line, 9); }

bool IdMap::is_reference(const QString& line, Set* set) {
    if (line.size() < 8 || line[7] != u'@') return false;
    const QStringView tag = QStringView(line).mid(2, 4);
    if (tag == u"FAMC") *set = Families;
    else if (tag == u"HUSB" || tag == u"WIFE") *set = Persons;
    else return false;
    return true;
}

void IdMap::scan(GedcomInput& input) {
    *this = IdMap();
    std::vector<Pending> pending;
    QHash<QString, size_t> repeated_index[2];
    const auto meet = [&](int set, const QString& id, qint64 header_line) {
        Ids& ids = sets_[set];
        if (header_line > 0) {
            const auto first = ids.first_header.constFind(id);
            if (first == ids.first_header.cend()) {
                ids.first_header.insert(id, header_line);
            } else {
                auto slot = repeated_index[set].constFind(id);
                if (slot == repeated_index[set].cend()) {
                    slot = repeated_index[set].insert(id, ids.repeated_ids.size());
                    ids.repeated_ids.emplace_back(id, QList<qint64>{*first});
                }
                ids.repeated_ids[*slot].second.append(header_line);
                pending.push_back({set, id, header_line});
                return;
            }
        }
        if (ids.number.contains(id)) return;
        const auto n = decimal_number(id);
        if (n && !ids.taken.contains(*n)) {
            ids.taken.insert(*n);
            ids.number.insert(id, *n);
            ids.max_number = std::max(ids.max_number, *n);
        } else {
            ids.number.insert(id, 0);
            pending.push_back({set, id, 0});
        }
    };

    QString line;
    input.read_line(line);  // the file's own header line
    while (input.read_line(line)) {
        if (line.startsWith(u'0')) {
            if (input.at_end() || line.size() < 4 || line[2] != u'@') continue;
            if (line[3] == u'I') meet(Persons, header_id(line), input.line_number());
            else if (line[3] == u'F') meet(Families, header_id(line), input.line_number());
            continue;
        }
        Set set;
        if (is_reference(line, &set)) meet(set, reference_id(line), 0);
    }
    input.rewind();

    for (Ids& ids : sets_) ids.next_fresh = qint64(ids.max_number) + 1;
    for (const Pending& p : pending) {
        Ids& ids = sets_[p.set];
        if (p.repeated_line > 0) ids.repeated.insert(p.repeated_line, fresh(ids));
        else ids.number[p.id] = fresh(ids);
    }
}

// Counts up above the file's largest number; past the 32-bit limit it takes
// the lowest numbers no id has taken.
qint32 IdMap::fresh(Ids& ids) {
    if (ids.next_fresh > kMaxNumber) ids.next_fresh = 1;
    while (ids.taken.contains(static_cast<qint32>(ids.next_fresh))) ++ids.next_fresh;
    const auto n = static_cast<qint32>(ids.next_fresh++);
    ids.taken.insert(n);
    return n;
}

qint32 IdMap::header_number(Set set, const QString& id, qint64 line_no) const {
    const Ids& ids = sets_[set];
    if (const auto it = ids.repeated.constFind(line_no); it != ids.repeated.cend()) return *it;
    return reference_number(set, id);
}

qint32 IdMap::reference_number(Set set, const QString& id) const {
    const auto& number = sets_[set].number;
    return number.value(id, 0);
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
