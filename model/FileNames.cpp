// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name test for JPEG pictures.
#include "printing/JpegName.h"

namespace tessaroo {

bool isJpegFileName(const QString& fileName)
{
    QString lower = fileName;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lower.contains(QLatin1String("jpg"));
}

} // namespace tessaroo
