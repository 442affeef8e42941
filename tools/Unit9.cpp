// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window.
#include "tools/Unit9.h"

namespace tessaroo {

Tdegrader::Tdegrader(QWidget* parent) : TForm(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("Tdegrader"));
    setWindowTitle(QStringLiteral("Vorivadad V1.1"));
    setClientSize(463, 519);
}

} // namespace tessaroo
