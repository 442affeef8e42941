// SPDX-License-Identifier: GPL-3.0-or-later
// An enhanced metafile's records played onto a QPainter as vectors: paths with their fill
// mode, clipping, pens, world transforms, text and bitmaps, as Windows draws them.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSizeF>

class QPainter;

namespace tessaroo {

// Far beyond any drawing a program writes; a file past them is refused before it is played.
constexpr int kMaxEmfRecords = 1'000'000;
constexpr int kMaxEmfSavedStates = 1000;

struct EmfHeader
{
    QRectF frame;       // in 0.01 mm
    QRectF bounds;      // in reference-device pixels, the last row and column included
    QSize devicePixels; // the reference device
    QSize deviceMillimetres;
    int handles = 0;
};

// Reads the header record and walks every record once: each is checked by libUEMF, the walk
// must end at the end-of-file record, and records, saved states, bitmap pixels and what the
// drawing asks of the player (MetafileBudget) are counted against the budgets (each embedded
// bitmap within the program's picture limits, all of them together within its pixel limit).
// Returns the header and the length up to that end. Throws Error otherwise.
struct CheckedEmf
{
    EmfHeader header;
    qsizetype length = 0;
    int records = 0;
    int maxSavedStates = 0;
    qint64 bitmapPixels = 0;
    int leftOutBitmaps = 0; // damaged or beyond the picture limits: not drawn
};
CheckedEmf checkEmf(const QByteArray& data);

// Plays checked records, the picture's frame filling (0, 0, size).
void playEmf(const QByteArray& data, const CheckedEmf& checked, QPainter& painter, QSizeF size);

} // namespace tessaroo
