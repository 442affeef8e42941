// SPDX-License-Identifier: GPL-3.0-or-later
// The insert-text window holding the body text.
#include "texteditor/Unit10.h"

namespace tessaroo {

TForm10::TForm10(QWidget* parent) : TForm(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("Insert Text :"));
    setClientSize(316, 291);
}

} // namespace tessaroo
