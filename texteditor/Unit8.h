// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor window.
#pragma once

#include "platform/TForm.h"

namespace tessaroo {

class TForm8 : public TForm {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
};

} // namespace tessaroo
