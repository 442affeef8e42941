// SPDX-License-Identifier: GPL-3.0-or-later
// The insert-text window holding the body text.
#pragma once

#include "platform/TForm.h"

namespace tessaroo {

class TForm10 : public TForm {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
};

} // namespace tessaroo
