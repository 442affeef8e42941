// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of the text editor's windows: a small picture beside a caption.
#pragma once

#include "ui/Controls.h"

#include <QStyle>

namespace tessaroo {

// A flat button at the given place, with its caption beside one of the style's pictures.
FlatButton* captionButton(QWidget* parent, const char* name, const QRect& place,
                          const QString& caption, QStyle::StandardPixmap glyph);

} // namespace tessaroo
