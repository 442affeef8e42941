// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that saves the printing parameters.
#include "params/Unit5.h"

namespace tessaroo {

TForm5::TForm5(QWidget* parent) : TForm(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(QStringLiteral("Save : CD"));
    setClientSize(289, 167);
}

} // namespace tessaroo
