// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window.
#pragma once

#include "platform/TForm.h"

namespace tessaroo {

class Tdegrader : public TForm {
    Q_OBJECT
public:
    explicit Tdegrader(QWidget* parent = nullptr);
};

} // namespace tessaroo
