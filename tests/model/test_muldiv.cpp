// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of MulDiv: signs, halves, 64-bit products, a zero divisor and results past 32 bits.
#include "model/MulDiv.h"

#include <climits>
#include <gtest/gtest.h>

using tessaroo::mulDiv;

namespace {

struct MulDivCase
{
    int a, b, c, expected;
};

void PrintTo(const MulDivCase& m, std::ostream* os)
{
    *os << "MulDiv(" << m.a << ", " << m.b << ", " << m.c << ") = " << m.expected;
}

class MulDivTable : public testing::TestWithParam<MulDivCase>
{
};

TEST_P(MulDivTable, Result)
{
    const MulDivCase& m = GetParam();
    EXPECT_EQ(mulDiv(m.a, m.b, m.c), m.expected);
}

INSTANTIATE_TEST_SUITE_P(
    MulDiv, MulDivTable,
    testing::Values(
        // exact results and every sign combination
        MulDivCase{6, 4, 3, 8}, MulDivCase{-6, 4, 3, -8}, MulDivCase{6, -4, 3, -8},
        MulDivCase{6, 4, -3, -8}, MulDivCase{-6, -4, -3, -8}, MulDivCase{0, 5, 3, 0},
        // below and above the half
        MulDivCase{4, 1, 3, 1}, MulDivCase{5, 1, 3, 2}, MulDivCase{-4, 1, 3, -1},
        MulDivCase{-5, 1, 3, -2}, MulDivCase{4, 1, -3, -1}, MulDivCase{-5, 1, -3, 2},
        // halves go away from zero
        MulDivCase{1, 1, 2, 1}, MulDivCase{-1, 1, 2, -1}, MulDivCase{1, -1, 2, -1},
        MulDivCase{1, 1, -2, -1}, MulDivCase{-1, -1, -2, -1}, MulDivCase{-1, 1, -2, 1},
        MulDivCase{7, 1, 2, 4}, MulDivCase{-7, 1, 2, -4}, MulDivCase{64, 450, 256, 113},
        MulDivCase{255, -1, 510, -1}, MulDivCase{255, 1, 510, 1},
        // the product needs 64 bits
        MulDivCase{65536, 65536, 65536, 65536}, MulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        MulDivCase{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, MulDivCase{INT_MIN, 2, 4, INT_MIN / 2},
        MulDivCase{INT_MAX, 3, 6, 1073741824}, MulDivCase{INT_MAX, -3, 6, -1073741824},
        // a zero divisor and results past 32 bits give -1
        MulDivCase{5, 7, 0, -1}, MulDivCase{0, 0, 0, -1}, MulDivCase{INT_MAX, 2, 1, -1},
        MulDivCase{INT_MIN, -1, 1, -1}, MulDivCase{INT_MIN, 1, 1, INT_MIN},
        MulDivCase{INT_MAX, INT_MAX, 1, -1}));

} // namespace
