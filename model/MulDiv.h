// SPDX-License-Identifier: GPL-3.0-or-later
// MulDiv: a times b divided by c, without overflow in between and rounded to the nearest.
#pragma once

namespace tessaroo {

// a * b / c with the product formed in 64 bits, rounded to the nearest integer with halves
// going away from zero (2.5 gives 3, -2.5 gives -3). Like the system function the gradient
// arithmetic was first written with, it returns -1 when c is 0 or when the result does not
// fit in 32 bits, so a caller cannot tell those from a true -1.
int mulDiv(int a, int b, int c);

} // namespace tessaroo
