// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees of the program's own buttons (the flat buttons and the picture
// slots): a button named by its command or caption, that it can press.
#pragma once

namespace tessaroo {

// Makes the flat buttons and the picture slots known to Qt's accessibility; once per run,
// before the first of them is read.
void installAccessibleButtons();

} // namespace tessaroo
