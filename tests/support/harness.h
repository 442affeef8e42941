// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program's windows on the scripted platform, for window tests.
#pragma once

#include "ScriptedPlatform.h"
#include "WindowControls.h"
#include "testutils.h"
#include "ui/CalibrateDialog.h"
#include "ui/GradientWindow.h"
#include "ui/InsertTextWindow.h"
#include "ui/MainWindow.h"
#include "ui/OpenParametersDialog.h"
#include "ui/PrintWaitWindow.h"
#include "ui/SaveParametersDialog.h"
#include "ui/SplashWindow.h"
#include "ui/TextEditorWindow.h"
#include "ui/Windows.h"

#include <memory>
#include <vector>

namespace tessaroo::test {

// A printer of 4800 x 6774 printable pixels on 203 x 286 mm at 600 dpi.
RecordingPrinter::Device examplePrinter(const QString& name = QStringLiteral("Example 600"));

class Harness
{
public:
    // The windows created over a recording printer with the given devices (one example
    // printer by default; an empty list for a machine without printers). With answerLater the
    // printer list stays unknown, as with a slow print system, until
    // platform.recorder.answerPrinters().
    explicit Harness(std::vector<RecordingPrinter::Device> devices = {examplePrinter()},
                     int current = 0, bool answerLater = false);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    ScriptedPlatform platform;
    // The printers' corrections in a settings file of this harness alone.
    Sandbox settingsFolder;
    QString correctionsFile() const { return settingsFolder.path(QStringLiteral("Tessaroo.conf")); }
    std::unique_ptr<Windows> windows;
};

// The windows as the program makes them, before the main window's first paint: the other
// windows not made yet and the printers (one example printer) not yet looked for.
struct UnpaintedWindows
{
    UnpaintedWindows();
    ~UnpaintedWindows();
    UnpaintedWindows(const UnpaintedWindows&) = delete;
    UnpaintedWindows& operator=(const UnpaintedWindows&) = delete;
    ScriptedPlatform platform;
    std::unique_ptr<Windows> windows;
};

// The windows of the harness alive now, for the tests' helpers and callbacks. A test that
// makes its windows itself names them here.
Windows& windows();
void setCurrentWindows(Windows* windows);
inline MainWindow& mainWindow()
{
    return windows().mainWindow();
}
inline Label& label()
{
    return windows().label();
}
inline CalibrateDialog& calibrateDialog()
{
    return windows().calibrateDialog();
}
inline PrintWaitWindow& printWaitWindow()
{
    return windows().printWaitWindow();
}
inline SplashWindow& splashWindow()
{
    return windows().splashWindow();
}
inline SaveParametersDialog& saveParametersDialog()
{
    return windows().saveParametersDialog();
}
inline OpenParametersDialog& openParametersDialog()
{
    return windows().openParametersDialog();
}
inline TextEditorWindow& textEditorWindow()
{
    return windows().textEditorWindow();
}
inline GradientWindow& gradientWindow()
{
    return windows().gradientWindow();
}
inline InsertTextWindow& insertTextWindow()
{
    return windows().insertTextWindow();
}

// Every figure of the label as text: the entries as typed, the positions in printer pixels and
// the printer's page (empty while unknown), for comparing two starts.
QStringList labelFigures();

// The main window's panel and picture view of a model's picture 1 or 2, by their object names
// ("cd1Panel", "boxBack2View", ...).
BevelPanel* slotPanel(LabelModel model, int picture);
PictureView* slotView(LabelModel model, int picture);

} // namespace tessaroo::test
