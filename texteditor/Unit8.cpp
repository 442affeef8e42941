// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor window.
#include "texteditor/Unit8.h"

namespace tessaroo {

TForm8::TForm8(QWidget* parent) : TForm(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("ZidoVAruviz"));
    setClientSize(744, 474);
}

} // namespace tessaroo
