#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// An ancestor number of the ascending register, exact at any depth. The
// numbers double with every generation, so 64 bits run out after 63
// generations; this keeps the value as decimal limbs instead. Only the two
// operations the walk needs are provided.
class RegisterNumber {
public:
    RegisterNumber() = default;                 // zero
    explicit RegisterNumber(quint64 value);

    // 2 * this + bit, where bit is 0 or 1 (the parent's number from the child's).
    RegisterNumber doubled_plus(int bit) const;

    QString to_string() const;                  // plain decimal, "0" for zero
    bool fits_int64() const;
    // The value when it fits in a signed 64-bit integer, otherwise -1.
    qint64 to_int64_or_minus1() const;

    bool operator==(const RegisterNumber& other) const = default;

private:
    static constexpr quint32 kBase = 1000000000u;   // nine decimal digits per limb
    std::vector<quint32> limbs_;                     // least significant first; empty is zero
};
