// SPDX-License-Identifier: GPL-3.0-or-later
// Files brought to the main window from outside its dialogs: dropped from a file manager or
// named on the command line.
#include "ui/MainWindow.h"

#include "formats/Error.h"
#include "formats/Picture.h"
#include "model/ParameterFile.h"
#include "ui/FileDrop.h"
#include "ui/OpenParametersDialog.h"
#include "ui/Platform.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

namespace tessaroo {

namespace {

bool isParameterFile(const QString& path)
{
    return path.endsWith(kParameterFileExtension, Qt::CaseInsensitive);
}

bool isPictureFile(const QString& path)
{
    return pictureFormatOfSuffix(QFileInfo(path).suffix()).has_value();
}

// "A label holds two pictures: "c" is not loaded." or, for more, ""c", "d" and "e" are not
// loaded.", the first few named and the others counted.
QString notLoadedMessage(const QStringList& left)
{
    constexpr qsizetype kNamed = 5;
    QStringList names;
    for (qsizetype i = 0; i < left.size() && i < kNamed; ++i)
        names << QLatin1Char('"') + left[i] + QLatin1Char('"');
    if (left.size() > kNamed)
        names << QStringLiteral("%1 more").arg(left.size() - kNamed);
    const QString last = names.takeLast();
    const QString listed =
        names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return QStringLiteral("A label holds two pictures: %1 %2 not loaded.")
        .arg(listed, left.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

} // namespace

void MainWindow::openParametersFile(const QString& path)
{
    m_windows.openParametersDialog().openFile(path);
}

void MainWindow::start(const QStringList& files)
{
    centerOnScreen();
    show();
    if (!files.isEmpty())
        openFiles(files);
}

void MainWindow::openFiles(const QStringList& paths)
{
    // Relative names are the shell's, from the folder the program was started in; the slot
    // keeps the full path, as the open dialog gives it.
    QStringList absolute;
    for (const QString& given : paths)
        absolute << QFileInfo(given).absoluteFilePath();
    if (m_lookingForPrinters) {
        m_filesWaitingForPrinters << absolute;
        return;
    }
    QStringList pictures;
    for (const QString& path : absolute) {
        if (isParameterFile(path))
            platform().run([&] { openParametersFile(path); });
        else
            pictures << path;
    }
    // The parameter file may have chosen the model the pictures are meant for.
    for (qsizetype i = 0; i < std::min<qsizetype>(pictures.size(), 2); ++i)
        platform().run([&] { loadPictureFile(m_label.model(), int(i) + 1, pictures[i]); });
    // The pictures beyond two are named in one message, however many there are.
    if (pictures.size() > 2)
        platform().run([&] { throw Error(notLoadedMessage(pictures.mid(2))); });
}

void MainWindow::acceptFileDrops()
{
    new FileDrop(
        this, [this](const QString& path, QPoint at) { return takesDroppedFile(path, at); },
        [this](const QString& path, QPoint at) { fileDropped(path, at); });
}

// A parameter file lands anywhere on the window; a picture only on the picture area, where it
// goes into the slot shown. Nothing lands while a dialog or tool window holds the program:
// the text editor works on a slot's picture until it closes.
bool MainWindow::takesDroppedFile(const QString& path, QPoint at) const
{
    if (QApplication::activeModalWidget())
        return false;
    if (isParameterFile(path))
        return true;
    return isPictureFile(path) && m_pictureArea->rect().contains(m_pictureArea->mapFrom(this, at));
}

void MainWindow::fileDropped(const QString& path, QPoint at)
{
    if (!takesDroppedFile(path, at))
        return;
    // A parameter file dropped before the printers are known waits for them, as one named on
    // the command line does.
    if (isParameterFile(path))
        openFiles({path});
    else
        platform().run([&] { loadPictureFile(m_label.model(), m_label.currentPicture(), path); });
}

} // namespace tessaroo
