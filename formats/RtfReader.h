// SPDX-License-Identifier: GPL-3.0-or-later
// A small reader of rich text (RTF) into a text document, for the help panel.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace tessaroo {

// Replaces the document's content with the rich text read from data. Damaged input shows what
// could be read; it never fails.
void readRtf(const QByteArray& data, QTextDocument& document);

} // namespace tessaroo
