// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name rules.
#include "model/FileNames.h"

namespace tessaroo {

namespace {
// Only A to Z are lower-cased: no other letter lower-cases to one of those the rules look for.
QString asciiLower(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lower;
}
} // namespace

bool isJpegFileName(const QString& fileName)
{
    return asciiLower(fileName).contains(QLatin1String("jpg"));
}

QString bmpFileName(const QString& chosen)
{
    if (asciiLower(chosen).contains(QLatin1String("bmp")))
        return chosen;
    return chosen + QStringLiteral(".bmp");
}

} // namespace tessaroo
