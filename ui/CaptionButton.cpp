// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons of the text editor's windows: a small picture beside a caption.
#include "ui/CaptionButton.h"

namespace tessaroo {

FlatButton* captionButton(QWidget* parent, const char* name, const QRect& place,
                          const QString& caption, QStyle::StandardPixmap glyph)
{
    auto* button = new FlatButton(parent);
    button->setGeometry(place);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(button->style()->standardIcon(glyph));
    button->setIconSize(QSize(14, 14));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

} // namespace tessaroo
