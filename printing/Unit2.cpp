// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calibrate" dialog of the calibration print.
#include "printing/Unit2.h"

namespace tessaroo {

TForm2::TForm2(QWidget* parent) : TForm(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("Calibrate"));
    setClientSize(274, 206);
}

} // namespace tessaroo
