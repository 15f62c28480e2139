/*
 * Checks a register number grown by doubling and adding a bit, both as exact decimal text past 64
 * bits and as a qint64 that gives way to -1 once the value no longer fits.
 */
#include "reports/registers/register_number.h"

#include <gtest/gtest.h>

// Gives start * 2^times + bit * (2^times - 1): from 1, 64 steps with bit 1 make 2^64 + 2^64 - 1 =
// 2^65 - 1.
static RegisterNumber repeated(quint64 start, int times, int bit) {
    RegisterNumber n(start);
    for (int i = 0; i < times; ++i) n = n.doubled_plus(bit);
    return n;
}

TEST(RegisterNumber, DecimalTextIsExactAtAnyDepth) {
    struct Case {
        RegisterNumber number;
        const char* text;
    } cases[] = {
        {RegisterNumber(), "0"},
        {RegisterNumber(1).doubled_plus(1), "3"},
        {RegisterNumber(999999999).doubled_plus(1), "1999999999"},       // carry across a limb
        {RegisterNumber(500000000).doubled_plus(0), "1000000000"},       // limb exactly full
        {RegisterNumber(1000000001), "1000000001"},                      // zeros inside a limb
        {repeated(1, 63, 0), "9223372036854775808"},                     // 2^63
        {repeated(1, 64, 1), "36893488147419103231"},                    // 2^65 - 1
        {repeated(1, 100, 0), "1267650600228229401496703205376"},        // 2^100
    };
    for (const auto& c : cases) EXPECT_EQ(c.number.to_string().toStdString(), c.text);
}

TEST(RegisterNumber, Int64ValueOnlyWhileItFits) {
    const RegisterNumber max = repeated(0, 63, 1);   // 2^63 - 1
    EXPECT_EQ(max.to_int64_or_minus1(), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(max.fits_int64());
    // One more doubling makes 2^64 - 2, which wrapped to 64 signed bits would read -2, so -1 shows
    // the overflow was noticed.
    EXPECT_EQ(max.doubled_plus(0).to_int64_or_minus1(), -1);
    EXPECT_EQ(repeated(1, 120, 1).to_int64_or_minus1(), -1);
    EXPECT_EQ(RegisterNumber(12345).doubled_plus(1).to_int64_or_minus1(), 24691);
}
