// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile (EMF), its records played once onto a QPainter and kept as vectors,
// drawn again at whatever size it is shown or printed.
#pragma once

#include "formats/RecordedPicture.h"

#include <QByteArray>
#include <memory>

namespace tessaroo {

class EmfPicture : public RecordedPicture
{
public:
    // Throws Error when the data is no EMF, is damaged, holds more than a drawing does or
    // claims a picture beyond the program's limits. Text needs a QGuiApplication (fonts).
    static std::shared_ptr<const EmfPicture> fromData(const QByteArray& data);

private:
    EmfPicture() = default;
};

} // namespace tessaroo
