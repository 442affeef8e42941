// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows metafile (WMF), its records checked once and played by libwmf as vectors at
// whatever size it is shown or printed.
#pragma once

#include "formats/MetafilePicture.h"
#include "formats/WmfMapping.h"

#include <QByteArray>

namespace tessaroo {

class WmfPicture : public MetafilePicture
{
public:
    // Walks the metafile once. Throws Error when the data is no WMF, is damaged or claims a
    // picture beyond the program's limits. Text needs a QGuiApplication (fonts).
    static std::shared_ptr<const WmfPicture> fromData(const QByteArray& data);

private:
    void play(QPainter& painter) const override;

    QByteArray m_records; // as prepared for libwmf
    WmfMapping m_mapping;
};

} // namespace tessaroo
