// SPDX-License-Identifier: GPL-3.0-or-later
// MulDiv with its rounding.
#include "model/MulDiv.h"

#include <cstdint>
#include <limits>

namespace tessaroo {

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    std::int64_t quotient = product / c; // truncated towards zero
    const std::int64_t remainder = product % c;
    // |remainder| < |c| <= 2^31, so twice it still fits in 64 bits.
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    const std::int64_t divisor = c < 0 ? -std::int64_t(c) : std::int64_t(c);
    if (twice >= divisor)
        quotient += (product < 0) == (c < 0) ? 1 : -1;
    if (quotient < std::numeric_limits<int>::min() || quotient > std::numeric_limits<int>::max())
        return -1;
    return int(quotient);
}

} // namespace tessaroo
