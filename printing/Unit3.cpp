// SPDX-License-Identifier: GPL-3.0-or-later
// The "Printing ..." wait window shown while a job is open.
#include "printing/Unit3.h"

namespace tessaroo {

TForm3::TForm3(QWidget* parent) : TForm(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Printing ..."));
    setClientSize(203, 71);
}

} // namespace tessaroo
