// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's gradient command: opens the gradient window for the "CD" model.
#include "app/Forms.h"
#include "app/Unit1.h"
#include "geometry/LabelGeometry.h"
#include "platform/Platform.h"
#include "tools/Unit9.h"

namespace tessaroo {

void TForm1::SpeedButton14Click()
{
    if (ComboBox2->currentText() != kModelCd) {
        platform().showMessage(QStringLiteral("Choose [CD] to start [Vorivadad]"));
        return;
    }
    degrader->ShowModal();
}

} // namespace tessaroo
