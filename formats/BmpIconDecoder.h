// SPDX-License-Identifier: GPL-3.0-or-later
// Icon pictures, decoded by Qt's own reader with the format forced.
#pragma once

#include <QByteArray>
#include <QImage>

namespace tessaroo {

// The largest image of an icon file. Throws Error when the data is no icon, is damaged or
// claims a picture beyond the limits.
QImage decodeIcon(const QByteArray& data);

} // namespace tessaroo
