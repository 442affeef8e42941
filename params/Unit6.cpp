// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that lists and opens parameter files.
#include "params/Unit6.h"

namespace tessaroo {

TForm6::TForm6(QWidget* parent) : TForm(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Open as ..."));
    setClientSize(275, 190);
}

} // namespace tessaroo
