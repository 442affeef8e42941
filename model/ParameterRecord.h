// SPDX-License-Identifier: GPL-3.0-or-later
// One record of a parameter file: the seven texts that describe how a label model prints.
#pragma once

#include <QString>
#include <array>

namespace tessaroo {

struct ParameterRecord
{
    // The lines of a record, in file order.
    enum Line { Model, Width, Height, X1, Y1, X2, Y2, LineCount };

    // Model name, printed width and height in printer pixels, then the positions in
    // centimetres of picture 1 (x, y) and picture 2 (x, y), each exactly as its field showed it.
    std::array<QString, LineCount> lines;

    QString& operator[](Line line) { return lines[line]; }
    const QString& operator[](Line line) const { return lines[line]; }
    bool operator==(const ParameterRecord&) const = default;
};

} // namespace tessaroo
