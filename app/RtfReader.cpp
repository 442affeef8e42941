// SPDX-License-Identifier: GPL-3.0-or-later
// A small reader of rich text (RTF) into a text document.
#include "app/RtfReader.h"

#include <QTextDocument>

namespace tessaroo {

void readRtf(const QByteArray& data, QTextDocument& document)
{
    document.setPlainText(QString::fromLatin1(data));
}

} // namespace tessaroo
