// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of the text editor's font, size and colour lists.
#include "model/EditorLists.h"

#include "model/EditorText.h"

#include <QFontDatabase>
#include <algorithm>

namespace tessaroo {

// Leaves out private families, cuts each foundry suffix, keeps one entry per family name, sorts,
// then puts the Default entry first.
QStringList screenFonts()
{
    QStringList families;
    const QStringList installed = QFontDatabase::families();
    for (const QString& entry : installed) {
        if (QFontDatabase::isPrivateFamily(entry))
            continue;
        // A family offered by several foundries comes as "Name [foundry]" once per foundry;
        // the list shows each family once, by its name.
        QString family = entry;
        const qsizetype bracket = family.indexOf(QLatin1String(" ["));
        // The bracket must come after at least one character and the name must end in ']', so a
        // name that merely holds " [" stays whole.
        if (bracket > 0 && family.endsWith(QLatin1Char(']')))
            family.truncate(bracket);
        // A family named like the Default entry is skipped, so that entry appears once, at the
        // top.
        if (family != kDefaultFaceEntry && !families.contains(family))
            families << family;
    }
    // Names equal but for case are ordered by the case-sensitive compare, so "Arial" comes before
    // "arial" and the order is strict.
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    families.prepend(kDefaultFaceEntry);
    return families;
}

QStringList fontSizeEntries()
{
    // 6, then the even sizes 8 to 100 without 84: 47 entries in all.
    QStringList sizes{QStringLiteral("6")};
    for (int size = 8; size <= 100; size += 2)
        if (size != 84)
            sizes << QString::number(size);
    return sizes;
}

const std::vector<NamedColor>& colorEntries()
{
    // Built once, on the first call; the returned reference stays valid for the rest of the run.
    static const std::vector<NamedColor> entries{
        {QStringLiteral("White"), QColor(0xFF, 0xFF, 0xFF)},
        {QStringLiteral("Black"), QColor(0x00, 0x00, 0x00)},
        {QStringLiteral("Red"), QColor(0xFF, 0x00, 0x00)},
        {QStringLiteral("Green"), QColor(0x00, 0x80, 0x00)},
        {QStringLiteral("Blue"), QColor(0x00, 0x00, 0xFF)},
        {QStringLiteral("Gray"), QColor(0x80, 0x80, 0x80)},
        {QStringLiteral("Maroon"), QColor(0x80, 0x00, 0x00)},
        {QStringLiteral("Lime"), QColor(0x00, 0xFF, 0x00)},
        {QStringLiteral("Yellow"), QColor(0xFF, 0xFF, 0x00)},
    };
    return entries;
}

} // namespace tessaroo
