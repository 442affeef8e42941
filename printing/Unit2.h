// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calibrate" dialog of the calibration print.
#pragma once

#include "platform/TForm.h"

namespace tessaroo {

class TForm2 : public TForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace tessaroo
