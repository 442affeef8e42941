// SPDX-License-Identifier: GPL-3.0-or-later
// A platform double for tests: every message is recorded, every dialog is answered from a
// script, modal windows are handed to a test function, and the printer is a recording double
// unless the test gives a real one.
#pragma once

#include "RecordingPrinter.h"
#include "ui/Platform.h"

#include <deque>
#include <vector>

namespace tessaroo {

class ScriptedPlatform : public Platform
{
public:
    ScriptedPlatform();
    ~ScriptedPlatform() override;

    // What was shown, in order.
    QStringList messages; // showMessage texts
    QStringList errors;   // reportError texts
    QStringList shown;    // both, in the order shown
    std::vector<FileDialogRequest> fileRequests;
    int printDialogs = 0;
    std::vector<QColor> colorRequests; // the colour each colour dialog opened on
    QStringList modalWindows;          // objectName of each window shown modally

    // The wait cursor: how often it was put up, whether it is up now, and how many messages,
    // error reports, dialogs and modal windows were shown while it was up (a user would see
    // the wait cursor over them).
    int waitCursors = 0;
    int waitDepth = 0;
    int shownUnderWaitCursor = 0;
    // Runs when the wait cursor goes up, e.g. to check the state as the work starts.
    std::function<void()> onWaitCursor;

    // Answers, taken in order; an unanswered dialog is cancelled.
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<bool> printDialogAnswers;
    std::function<void()> onPrintDialogAccepted; // e.g. change the printer as a user would
    // Set to show the real system print dialog instead, answered by the test through its
    // widgets.
    std::function<bool()> realPrintDialog;
    std::deque<std::optional<QColor>> colorAnswers;
    // Acts on a window shown modally (clicks its buttons); the window is hidden afterwards.
    std::function<void(QWidget&)> onModal;
    // Shows modal windows in the program's own modal loop instead, until they are hidden.
    bool realModalLoop = false;
    // Runs when a message is shown, e.g. to check the state at that moment.
    std::function<void(const QString&)> onMessage;

    void showMessage(const QString& text) override;
    void reportError(const QString& text) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    bool printDialog() override;
    std::optional<QColor> colorDialog(const QColor& initial) override;
    void showModal(QWidget& window) override;
    void processMessages() override;
    // The program's own way: on a worker thread, the windows drawn, their input held back.
    void runLongWork(const std::function<void()>& work) override;
    int longWorks = 0; // how often the printer handed its long work over
    void beginWaitCursor() override;
    void endWaitCursor() override;
    // The printer the windows are given: the recorder, or the real one of usePrinter.
    Printer& printer() { return m_printer ? *m_printer : recorder; }

    RecordingPrinter recorder;
    // Prints through a real printer object instead of the recorder.
    void usePrinter(Printer* printer)
    {
        m_printer = printer;
        if (printer) {
            printer->setFileChooser(this);
            printer->setLongWork(this);
        }
    }

private:
    void noteShown()
    {
        if (waitDepth > 0)
            ++shownUnderWaitCursor;
    }

    Printer* m_printer = nullptr;
};

} // namespace tessaroo
