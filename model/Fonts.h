// SPDX-License-Identifier: GPL-3.0-or-later
// Font faces the windows were designed with, mapped to faces installed on this system.
#pragma once

namespace tessaroo {

// "MS Sans Serif" and its kin resolve to an installed sans face (DejaVu Sans), so that text
// renders the same on every machine.
void installFontSubstitutes();

} // namespace tessaroo
