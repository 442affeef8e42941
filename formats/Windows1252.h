// SPDX-License-Identifier: GPL-3.0-or-later
// The Western Windows code page (1252), in which parameter files hold their text.
#pragma once

#include <QByteArray>
#include <QString>

namespace tessaroo {

// Latin-1 with printable characters in 80 to 9F ("€", "œ", curly quotes, dashes...). The five
// bytes the code page leaves undefined read as the control characters of the same number.
QString fromWindows1252(const QByteArray& bytes);

// Characters the code page cannot hold are written as "?", as Windows writes them.
QByteArray toWindows1252(const QString& text);

} // namespace tessaroo
