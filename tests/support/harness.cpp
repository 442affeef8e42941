// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program's windows on the scripted platform.
#include "harness.h"

#include "model/Fonts.h"

#include <cassert>

namespace tessaroo::test {

namespace {
// Builds the program's windows over the scripted platform and its recording printer, and keeps a
// pointer to the windows alive now, so the free helpers (windows(), label(), slotPanel() and the
// rest) reach them without being passed a harness. Harness and UnpaintedWindows each set that
// pointer after making their windows and clear it before destroying them. A second one alive at
// once would take the pointer over, and the first one's destructor would then clear it.
Windows* g_windows = nullptr;
}

RecordingPrinter::Device examplePrinter(const QString& name)
{
    return {name, RecordingPrinter::capsFor(600, 4800, 6774, 203, 286)};
}

Harness::Harness(std::vector<RecordingPrinter::Device> devices, int current, bool answerLater)
{
    // answerLater is set before the windows exist, since afterFirstPaint() below already looks for
    // the printers.
    platform.recorder.answerLater = answerLater;
    installFontSubstitutes();
    platform.recorder.devices = std::move(devices);
    // With no devices, current is forced to -1 whatever was passed.
    platform.recorder.current = platform.recorder.devices.empty() ? -1 : current;
    windows = std::make_unique<Windows>(
        platform, platform.printer(), std::make_unique<SettingsCorrectionStore>(correctionsFile()));
    // As after the main window's first paint: the other windows are made and the printers
    // looked for.
    windows->mainWindow().afterFirstPaint();
    setCurrentWindows(windows.get());
}

Harness::~Harness()
{
    // Cleared before the windows go, so a helper called during their teardown fails windows()'
    // assertion instead of reaching freed windows.
    setCurrentWindows(nullptr);
    windows.reset();
}

// Unlike Harness, no correction store is passed and afterFirstPaint() is never called, so the
// printers stay unread.
UnpaintedWindows::UnpaintedWindows()
{
    installFontSubstitutes();
    platform.recorder.devices = {examplePrinter()};
    platform.recorder.current = 0;
    windows = std::make_unique<Windows>(platform, platform.printer());
    setCurrentWindows(windows.get());
}

UnpaintedWindows::~UnpaintedWindows()
{
    setCurrentWindows(nullptr);
    windows.reset();
}

BevelPanel* slotPanel(LabelModel model, int picture)
{
    return controls(mainWindow()).slotPanel(model, picture);
}

PictureView* slotView(LabelModel model, int picture)
{
    return controls(mainWindow()).slotView(model, picture);
}

// Order: every entry by index, then the four positions in pixels (empty text when unknown), then
// ten page figures, then the printer name; with no page the ten are left out, so the list is ten
// shorter.
QStringList labelFigures()
{
    const Label& l = label();
    QStringList figures;
    for (int i = 0; i < int(Label::Entry::Count); ++i)
        figures << l.entry(Label::Entry(i));
    for (auto position :
         {Label::Entry::X1Cm, Label::Entry::Y1Cm, Label::Entry::X2Cm, Label::Entry::Y2Cm}) {
        const std::optional<int> pixels = l.positionPixels(position);
        figures << (pixels ? QString::number(*pixels) : QString());
    }
    if (const std::optional<PrinterPage>& page = l.printerPage()) {
        for (int figure :
             {page->dpiX, page->dpiY, page->printablePixels.width(), page->printablePixels.height(),
              page->printableMm.width(), page->printableMm.height(), page->printableOffset.x(),
              page->printableOffset.y(), page->paperSize.width(), page->paperSize.height()})
            figures << QString::number(figure);
    }
    figures << l.printerName();
    return figures;
}

Windows& windows()
{
    assert(g_windows && "no harness alive");
    return *g_windows;
}

void setCurrentWindows(Windows* windows)
{
    g_windows = windows;
}

} // namespace tessaroo::test
