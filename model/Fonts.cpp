// SPDX-License-Identifier: GPL-3.0-or-later
// Font faces the windows were designed with, mapped to faces installed on this system.
#include "model/Fonts.h"

#include <QFont>

namespace tessaroo {

void installFontSubstitutes()
{
    for (const char* face :
         {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "MS Shell Dlg", "MS Shell Dlg 2"})
        QFont::insertSubstitution(QString::fromLatin1(face), QStringLiteral("DejaVu Sans"));
}

} // namespace tessaroo
