#include "reports/person_names.h"

#include "store/family_queries.h"
#include "store/number_index.h"

#include <QByteArrayView>
#include <algorithm>
#include <limits>

QString PersonNames::fio(qint64 person) {
    if (!read_ && asked_++ >= lookups_before_pass_) read_all();
    if (read_ && person >= 0 && person < qint64(spans_.size()) && spans_[size_t(person)].met) {
        const Span& s = spans_[size_t(person)];
        return QString::fromUtf8(QByteArrayView(bytes_.data() + s.from, s.size));
    }
    return family_queries::spouse_fields(db_, person).fio;
}

// The first row of each number counts, as for a single lookup. Names that do
// not fit the 32-bit offsets are left to single lookups.
void PersonNames::read_all() {
    read_ = true;
    family_queries::names_by_number(db_, [this](qint64 person, bool is_null, QByteArrayView fio) {
        if (person < 0 || person > kLargestNumberKeptByPass) return;
        if (person >= qint64(spans_.size()))
            spans_.resize(size_t(std::max(person + 1, qint64(spans_.size()) * 2)));
        Span& s = spans_[size_t(person)];
        if (s.met) return;
        if (!is_null && bytes_.size() + size_t(fio.size()) > std::numeric_limits<quint32>::max()) return;
        s.met = true;
        if (is_null) return;
        s.from = quint32(bytes_.size());
        s.size = quint32(fio.size());
        bytes_.append(fio.data(), size_t(fio.size()));
    });
}
