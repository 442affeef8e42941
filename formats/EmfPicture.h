// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile (EMF), its records checked once and played as vectors at whatever size
// it is shown or printed.
#pragma once

#include "formats/EmfPlayer.h"
#include "formats/MetafilePicture.h"

#include <QByteArray>
#include <memory>

namespace tessaroo {

class EmfPicture : public MetafilePicture
{
public:
    // Throws Error when the data is no EMF, is damaged, holds more than a drawing does or
    // claims a picture beyond the program's limits. Text needs a QGuiApplication (fonts).
    static std::shared_ptr<const EmfPicture> fromData(const QByteArray& data);

private:
    EmfPicture() = default;
    void play(QPainter& painter) const override;

    QByteArray m_data;
    CheckedEmf m_checked;
};

} // namespace tessaroo
