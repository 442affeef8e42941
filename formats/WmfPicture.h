// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile (WMF), its records played once by libwmf onto a QPainter and kept as
// vectors, drawn again at whatever size it is shown or printed.
#pragma once

#include "formats/RecordedPicture.h"

#include <QByteArray>

namespace tessaroo {

class WmfPicture : public RecordedPicture
{
public:
    // Plays the metafile. Throws Error when the data is no WMF, is damaged or claims a picture
    // beyond the program's limits. Text needs a QGuiApplication (fonts).
    static std::shared_ptr<const WmfPicture> fromData(const QByteArray& data);
};

} // namespace tessaroo
