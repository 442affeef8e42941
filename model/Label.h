// SPDX-License-Identifier: GPL-3.0-or-later
// The label being made and the rules that tie its parts: its model, the current picture, the
// picture slots, the printed size and the positions as typed and in printer pixels, the
// printer's page and the parameter record buffer.
#pragma once

#include "formats/Picture.h"
#include "model/LabelModels.h"
#include "model/ParameterRecord.h"
#include "model/PrinterCorrection.h"
#include "model/PrinterPage.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tessaroo {

class PrinterCorrectionStore;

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
    // The texts the user types: the printed size in printer pixels and the positions of
    // picture 1 and picture 2 in centimetres. Each is kept exactly as typed, as the fields show
    // it and parameter files save it; the label's rules read it as a number.
    enum class Entry { PrintedWidth, PrintedHeight, X1Cm, Y1Cm, X2Cm, Y2Cm, Count };
    static bool isPosition(Entry entry) { return entry >= Entry::X1Cm; }

    Label();

    LabelModel model() const { return m_model; }
    QString modelText() const { return labelModelText(m_model); }
    // Chooses a model, even the one chosen already: picture 1 becomes the current picture and
    // the setting watchers run, then the printed size follows the model, replacing a size that
    // was typed. An error of that size reaches the caller, the model chosen.
    void setModel(LabelModel model);

    // Picture 1 or 2 of the current model: the one shown, edited and given a gradient.
    int currentPicture() const { return m_currentPicture; }
    QString currentPictureText() const;
    // A different picture is announced to the setting watchers.
    void setCurrentPicture(int picture);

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

    // How a new entry reaches the label: typed, so that the rules tied to it run (a position
    // is converted into printer pixels), or only put in place to be shown.
    enum class Change { Run, ShowOnly };

    const QString& entry(Entry which) const { return m_entries[size_t(which)]; }
    // A text different from the present one is a change: every entry watcher runs, in the
    // order they were added, then the entry's rules. An error a rule raises reaches the
    // caller. Rules change entries themselves; such nested changes run at once.
    void setEntry(Entry which, const QString& text, Change change = Change::Run);
    void watchEntries(std::function<void(Entry)> watcher);

    // The printed size as its entries read. Throws Error naming an entry that is no whole
    // number.
    QSize printedSize() const;

    // A position in printer pixels, as the position entry was last converted; none until it
    // first is.
    std::optional<int> positionPixels(Entry position) const;
    // Where picture 1 or 2 goes, in printer pixels from the printable area's corner; none while
    // a coordinate was never converted.
    std::optional<QPoint> picturePlace(int picture) const;
    // A converted position that changed is announced to these watchers.
    void watchPositionPixels(std::function<void(Entry)> watcher);

    // The printer the label is printed on, as the printer list names it, and its page:
    // none until a printer is known.
    const QString& printerName() const { return m_printerName; }
    const std::optional<PrinterPage>& printerPage() const { return m_printerPage; }
    // Where the printable area begins on the sheet, and the whole sheet, in device pixels:
    // (0, 0) and empty while they are not known.
    QPoint printableOffset() const;
    QSize paperSize() const;
    // The label now prints on this printer: its page is taken and the setting watchers run,
    // then the printed size follows the printer and the positions are converted, whether or
    // not anything changed (choosing the printer again replaces a typed size). An error stops
    // there and reaches the caller.
    void usePrinter(const QString& name, const PrinterPage& page);

    // The current printer's correction, which every page printed on it gets: none until the
    // printer is known and has one.
    const PrinterCorrection& printerCorrection() const { return m_correction; }
    // Where every printer's correction is kept between runs; usePrinter takes the printer's
    // own from there. Without a store the corrections last as long as the label.
    void keepCorrectionsIn(PrinterCorrectionStore* store) { m_corrections = store; }
    // Gives the current printer this correction and keeps it, then the setting watchers run.
    // Throws Error, the correction unchanged, while no printer is known, for numbers beyond
    // the bounds of a correction, for one that would push a picture's place (either picture's:
    // the calibration prints both) off the printable area, and when it cannot be kept.
    void setPrinterCorrection(const PrinterCorrection& correction);

    // The rules, which the changes above run. The printed size of the model on the printer:
    // each axis is set as soon as it is computed, so an error on the height leaves the new
    // width. Nothing is computed while the printer is unknown. Throws Error when the printer
    // tells a printable size of 0 mm.
    void updatePrintedSize();
    // Checks every position text, then converts each one that holds a number into printer
    // pixels. A text with a point or a letter is refused: the label tells so and sets "0",
    // whose own change runs a whole nested conversion at once. An empty text or a lone minus
    // keeps its earlier pixels. Nothing is converted while the printer is unknown. Throws
    // Error at the first text that is no number or whose pixels pass 32 bits; the positions
    // after it keep their pixels.
    void convertPositions();
    // Where the label tells the user of a text it refused; the rule goes on once told.
    void tellWith(std::function<void(const QString&)> tell) { m_tell = std::move(tell); }

    // Every change of the model, the current picture, the printer or its page runs these
    // watchers, after the change, in the order they were added.
    void watchSettings(std::function<void()> watcher);

    // The current model's parameters: the model's name and every entry as typed.
    ParameterRecord record() const;
    // Runs one step of applying a record, reporting an error it raises.
    using StepRunner = std::function<void(const std::function<void()>&)>;
    // Applies a record as a user would, step by step: its model chosen, then each entry typed
    // in file order, each with its rules. Each step runs through step, so that an error in one
    // (a size the printer cannot give, a position that is no number) is reported as that step
    // would be by hand, and the steps after it still run. A record that names no model
    // changes nothing.
    void applyRecord(const ParameterRecord& record, const StepRunner& step);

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
    void entryChanged(Entry which, Change change);
    void positionChanged(Entry position);
    void setPositionPixels(Entry position, int pixels);

    static constexpr size_t kSlotCount = size_t(kLabelModelCount) * kPicturesPerModel;
    static constexpr size_t kPositionCount = 4;

    LabelModel m_model = LabelModel::Cd;
    int m_currentPicture = 1;
    std::array<PictureSlot, kSlotCount> m_slots;
    std::array<QString, size_t(Entry::Count)> m_entries;
    std::array<std::optional<int>, 2> m_printedSize;                 // each entry as it reads
    std::array<std::optional<int>, kPositionCount> m_positionPixels; // X1, Y1, X2, Y2
    std::optional<PrinterPage> m_printerPage;
    QString m_printerName;
    PrinterCorrection m_correction;
    PrinterCorrectionStore* m_corrections = nullptr;
    std::function<void(const QString&)> m_tell;
    std::vector<std::function<void(LabelModel, int)>> m_slotWatchers;
    std::vector<std::function<void(Entry)>> m_entryWatchers;
    std::vector<std::function<void(Entry)>> m_positionWatchers;
    std::vector<std::function<void()>> m_settingWatchers;
    std::array<QImage, kSlotCount> m_screenCopies;
    QStringList m_recordBuffer;
    QString m_programDir;
    QString m_helpFile;
};

} // namespace tessaroo
