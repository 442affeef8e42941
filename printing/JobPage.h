// SPDX-License-Identifier: GPL-3.0-or-later
// The page of an open job: what the program drew on it, kept until the job ends and then
// written as a PDF file for the printer.
#pragma once

#include "formats/Picture.h"
#include "printing/Printer.h"

#include <QImage>
#include <QRect>
#include <vector>

class QIODevice;

namespace tessaroo {

struct PageSetup;

class JobPage : public PageCanvas
{
public:
    // One drawing: a bitmap at its own pixels, or a metafile kept as vectors. A bitmap is kept
    // as its picture is held: one held as its file is read a band at a time as the page is
    // written, never decoded whole.
    struct Item
    {
        QRect dest;
        Picture bitmap;
        Picture vectors; // empty for a bitmap
    };

    void drawImage(const QRect& dest, const QImage& bits) override;
    void stretchDraw(const QRect& dest, const Picture& picture) override;
    void drawRaster(const QRect& dest, const Picture& picture) override;

    const std::vector<Item>& items() const { return m_items; }

    // Writes the page as a PDF file of the sheet. False when the device refused a write; throws
    // Error when a bitmap's file no longer holds it, before anything is written.
    bool write(QIODevice& out, const PageSetup& setup, const QString& title) const;

private:
    std::vector<Item> m_items;
};

} // namespace tessaroo
