// SPDX-License-Identifier: GPL-3.0-or-later
// Guard probe that must compile: the model reaches its own headers, the file formats below it
// and Qt's Core and Gui.
#include "formats/Picture.h"
#include "model/Label.h"

#include <QImage>
#include <QPainter>
