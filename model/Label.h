// SPDX-License-Identifier: GPL-3.0-or-later
// The label being made: its model, the current picture, the six picture slots, the printed
// size and position texts, the printer's capabilities and the parameter record buffer.
#pragma once

#include "formats/Picture.h"
#include "model/LabelGeometry.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace tessaroo {

// A loaded picture and the file it came from; an empty file name is an empty slot.
struct PictureSlot
{
    QString fileName;
    Picture picture;
};

// The largest screen copy of a slot's picture: enough for a picture of the largest model
// shown at its true size on a common screen.
inline constexpr QSize kScreenCopyBound{480, 480};

class Label
{
public:
    // The texts the main window shows and edits. Sizes and positions are kept as typed: they
    // are read as numbers only when they are used, with the program's number-text rules.
    enum class Text {
        PrintedWidth, // printer pixels
        PrintedHeight,
        X1Cm, // position of picture 1 and picture 2, in centimetres
        Y1Cm,
        X2Cm,
        Y2Cm,
        X1Pixels, // the same positions in printer pixels
        Y1Pixels,
        X2Pixels,
        Y2Pixels,
        ResolutionX, // the printer's capabilities: dots per inch,
        ResolutionY,
        PrintableWidthPixels, // printable area in device pixels,
        PrintableHeightPixels,
        PrintableWidthMm, // and in whole millimetres
        PrintableHeightMm,
        Count
    };

    Label();

    LabelModel model() const { return m_model; }
    QString modelText() const { return labelModelText(m_model); }
    // A different model is announced to the setting watchers.
    void setModel(LabelModel model);

    // Picture 1 or 2 of the current model: the one shown, edited and given a gradient.
    int currentPicture() const { return m_currentPicture; }
    QString currentPictureText() const;
    void setCurrentPicture(int picture) { m_currentPicture = picture; }

    // The slot of a model's picture 1 or 2.
    const PictureSlot& slot(LabelModel model, int picture) const;
    // Every change of a slot is announced to the slot watchers before these return.
    void setSlot(LabelModel model, int picture, PictureSlot slot);
    void setSlotPicture(LabelModel model, int picture, Picture newPicture);
    void setSlotFileName(LabelModel model, int picture, const QString& fileName);
    void watchSlots(std::function<void(LabelModel, int)> watcher);
    // The slot's picture scaled down to fit kScreenCopyBound (never enlarged), for drawing it
    // small many times over; made at each change of the slot, before the watchers run.
    const QImage& screenCopy(LabelModel model, int picture) const;

    // How a new text reaches the watchers: as a change that runs the rules tied to the text
    // (a position is converted into printer pixels), or only to be shown, as a text put in
    // place without being typed.
    enum class Change { Run, ShowOnly };

    const QString& text(Text which) const { return m_texts[size_t(which)]; }
    // A text different from the present one is a change: every text watcher runs, in the
    // order they were added, before this returns, and an error one raises reaches the caller.
    // Watchers may change texts themselves; such nested changes run their watchers at once.
    void setText(Text which, const QString& text, Change change = Change::Run);
    void watchTexts(std::function<void(Text, Change)> watcher);

    // Where the printer's printable area begins on the sheet, in device pixels.
    QPoint printableOffset() const { return m_printableOffset; }
    void setPrintableOffset(QPoint offset);
    // The whole sheet of the printer's paper in device pixels; empty when the printer did not
    // tell.
    QSize paperSize() const { return m_paperSize; }
    void setPaperSize(QSize size);
    // The current printer's name, as the printer list shows it.
    const QString& printerName() const { return m_printerName; }
    void setPrinterName(const QString& name);
    // Every change of the model, the printable offset, the paper size or the printer's name
    // runs these watchers, after the change, in the order they were added.
    void watchSettings(std::function<void()> watcher);

    // Seven lines per use of "Save as ...", oldest first, written whole by each confirmed save.
    QStringList& recordBuffer() { return m_recordBuffer; }
    const QStringList& recordBuffer() const { return m_recordBuffer; }

    // Where parameter files and gradient pictures go (ending in '/'), and the help file.
    const QString& programDir() const { return m_programDir; }
    void setProgramDir(const QString& dir) { m_programDir = dir; }
    const QString& helpFile() const { return m_helpFile; }
    void setHelpFile(const QString& file) { m_helpFile = file; }

private:
    PictureSlot& slotRef(LabelModel model, int picture);
    void slotChanged(LabelModel model, int picture);
    void settingChanged();

    LabelModel m_model = LabelModel::Cd;
    int m_currentPicture = 1;
    static constexpr size_t kSlotCount = size_t(kLabelModelCount) * kPicturesPerModel;
    std::array<PictureSlot, kSlotCount> m_slots;
    std::array<QString, size_t(Text::Count)> m_texts;
    std::vector<std::function<void(LabelModel, int)>> m_slotWatchers;
    std::vector<std::function<void(Text, Change)>> m_textWatchers;
    std::vector<std::function<void()>> m_settingWatchers;
    std::array<QImage, kSlotCount> m_screenCopies;
    QPoint m_printableOffset;
    QSize m_paperSize;
    QString m_printerName;
    QStringList m_recordBuffer;
    QString m_programDir;
    QString m_helpFile;
};

} // namespace tessaroo
