// SPDX-License-Identifier: GPL-3.0-or-later
// The "Printing ..." wait window shown while a job is open.
#pragma once

#include "platform/TForm.h"

namespace tessaroo {

class TForm3 : public TForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

} // namespace tessaroo
