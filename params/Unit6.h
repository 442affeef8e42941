// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that lists and opens parameter files.
#pragma once

#include "platform/TForm.h"

namespace tessaroo {

class TForm6 : public TForm {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
};

} // namespace tessaroo
