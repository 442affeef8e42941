// SPDX-License-Identifier: GPL-3.0-or-later
// A platform double for tests.
#include "ScriptedPlatform.h"

#include "ui/QtPlatform.h"

#include <QCoreApplication>
#include <QWidget>

namespace tessaroo {

ScriptedPlatform::ScriptedPlatform() = default;

ScriptedPlatform::~ScriptedPlatform() = default;

void ScriptedPlatform::showMessage(const QString& text)
{
    noteShown();
    messages << text;
    shown << text;
    // onMessage runs after the text is in both lists, so it sees the text already recorded.
    if (onMessage)
        onMessage(text);
}

void ScriptedPlatform::reportError(const QString& text)
{
    noteShown();
    // Same path as showMessage, but the text goes into errors.
    errors << text;
    shown << text;
    if (onMessage)
        onMessage(text);
}

std::optional<QString> ScriptedPlatform::fileDialog(const FileDialogRequest& request)
{
    noteShown();
    fileRequests.push_back(request);
    // An empty script and a nullopt entry both cancel; any string, an empty one included, is
    // returned as the chosen path.
    if (fileAnswers.empty())
        return std::nullopt;
    const bool answered = fileAnswers.front().has_value();
    const QString path = answered ? *fileAnswers.front() : QString();
    fileAnswers.pop_front();
    if (!answered)
        return std::nullopt;
    return path;
}

bool ScriptedPlatform::printDialog()
{
    noteShown();
    ++printDialogs;
    // A real dialog takes over: printDialogAnswers is not consumed and onPrintDialogAccepted does
    // not run.
    if (realPrintDialog)
        return realPrintDialog();
    if (printDialogAnswers.empty())
        return false;
    const bool answer = printDialogAnswers.front();
    printDialogAnswers.pop_front();
    // onPrintDialogAccepted runs only for an accepted dialog, before printDialog returns true.
    if (answer && onPrintDialogAccepted)
        onPrintDialogAccepted();
    return answer;
}

std::optional<QColor> ScriptedPlatform::colorDialog(const QColor& initial)
{
    noteShown();
    colorRequests.push_back(initial);
    if (colorAnswers.empty())
        return std::nullopt;
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

void ScriptedPlatform::showModal(QWidget& window)
{
    noteShown();
    modalWindows << window.objectName();
    if (realModalLoop) {
        runModalLoop(window);
        return;
    }
    // The window is visible while onModal acts on it and is hidden once onModal returns.
    window.show();
    if (onModal)
        onModal(window);
    window.hide();
}

void ScriptedPlatform::processMessages()
{
    QCoreApplication::processEvents();
}

void ScriptedPlatform::runLongWork(const std::function<void()>& work)
{
    ++longWorks;
    Platform::runLongWork(work);
}

void ScriptedPlatform::beginWaitCursor()
{
    ++waitCursors;
    // waitDepth tracks nesting, and noteShown counts anything shown while it is above zero.
    ++waitDepth;
    if (onWaitCursor)
        onWaitCursor();
}

void ScriptedPlatform::endWaitCursor()
{
    // Only the depth falls; waitCursors keeps the count of every time the cursor went up.
    --waitDepth;
}

} // namespace tessaroo
