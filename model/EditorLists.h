// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of the text editor's font, size and colour lists.
#pragma once

#include <QColor>
#include <QStringList>
#include <vector>

namespace tessaroo {

// "Default", then every installed font family in alphabetical order.
QStringList screenFonts();

// Font sizes in points, from "6" to "100" (there is no "84").
QStringList fontSizeEntries();

struct NamedColor
{
    QString name;
    QColor color;
};
// "White", "Black", "Red", "Green", "Blue", "Gray", "Maroon", "Lime", "Yellow".
const std::vector<NamedColor>& colorEntries();

} // namespace tessaroo
