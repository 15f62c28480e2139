/*
 * Unsigned whole numbers of any length, held as limbs in base kBase with the lowest first, so that
 * numbers doubling each generation cannot overflow. Zero is an empty limb list.
 */
#include "reports/registers/register_number.h"

#include <limits>

RegisterNumber::RegisterNumber(quint64 value) {
    while (value != 0) {
        limbs_.push_back(static_cast<quint32>(value % kBase));
        value /= kBase;
    }
}

RegisterNumber RegisterNumber::doubled_plus(int bit) const {
    RegisterNumber out;
    out.limbs_.reserve(limbs_.size() + 1);
    quint64 carry = bit ? 1 : 0;
    for (quint32 limb : limbs_) {
        // A limb is below kBase, so the carry is at most 1 and one extra limb is enough.
        const quint64 v = 2ull * limb + carry;
        out.limbs_.push_back(static_cast<quint32>(v % kBase));
        carry = v / kBase;
    }
    if (carry != 0) out.limbs_.push_back(static_cast<quint32>(carry));
    return out;
}

QString RegisterNumber::to_string() const {
    if (limbs_.empty()) return QStringLiteral("0");
    QString text = QString::number(limbs_.back());
    // Lower limbs are padded to nine digits: limbs 5 and 1 print as 1000000005, not 15.
    for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it)
        text += QStringLiteral("%1").arg(*it, 9, 10, QLatin1Char('0'));
    return text;
}

bool RegisterNumber::fits_int64() const { return to_int64_or_minus1() >= 0; }

qint64 RegisterNumber::to_int64_or_minus1() const {
    constexpr quint64 kMax = static_cast<quint64>(std::numeric_limits<qint64>::max());
    quint64 v = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        // Tested before multiplying, so v never exceeds kMax.
        if (v > (kMax - *it) / kBase) return -1;
        v = v * kBase + *it;
    }
    return static_cast<qint64>(v);
}
