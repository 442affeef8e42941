// SPDX-License-Identifier: GPL-3.0-or-later
// The platform of the running program.
#include "ui/QtPlatform.h"

#include "ui/PrintDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

namespace tessaroo {

namespace {

const QString kProgramName = QStringLiteral("Tessaroo");

// The title of the program's message boxes.
QString applicationTitle()
{
    return kProgramName;
}

// Ends a local event loop when the watched window is hidden.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

// A type-list entry as Qt's file dialog reads it. The program names its entries as it always
// has: "Name (*.a *.b)", a bare pattern list "*.bmp;*.jpg", or a bare name such as "BMP file"
// that gives no pattern at all (every file is then shown).
QString dialogFilter(const QString& filter)
{
    if (filter.contains(QLatin1Char('(')))
        return filter;
    if (filter.contains(QLatin1Char('*'))) {
        QString patterns = filter;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        return filter + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filter + QStringLiteral(" (*)");
}

} // namespace

void configureApplication()
{
    QApplication::setApplicationName(kProgramName);
    QApplication::setDesktopFileName(QStringLiteral("tessaroo"));
}

void setProgramIcon()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/tessaroo.svg")));
}

void QtPlatform::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtPlatform::reportError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

std::optional<QString> QtPlatform::fileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.directory);
    dialog.setAcceptMode(request.kind == FileDialogRequest::Kind::Save ? QFileDialog::AcceptSave
                                                                       : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogRequest::Kind::Save ? QFileDialog::AnyFile
                                                                     : QFileDialog::ExistingFile);
    if (!request.filters.isEmpty()) {
        QStringList filters;
        for (const QString& filter : request.filters)
            filters << dialogFilter(filter);
        dialog.setNameFilters(filters);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (request.kind == FileDialogRequest::Kind::Save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

bool QtPlatform::printDialog()
{
    return runPrintDialog(m_printer, *this, QApplication::activeWindow());
}

std::optional<QColor> QtPlatform::colorDialog(const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!color.isValid())
        return std::nullopt;
    return color;
}

void QtPlatform::showModal(QWidget& window)
{
    runModalLoop(window);
}

void runModalLoop(QWidget& window)
{
    QEventLoop loop;
    HideWatcher watcher(loop);
    window.setWindowModality(Qt::ApplicationModal);
    window.installEventFilter(&watcher);
    window.show();
    window.raise();
    window.activateWindow();
    if (window.isVisible())
        loop.exec();
    window.removeEventFilter(&watcher);
    window.setWindowModality(Qt::NonModal);
}

void QtPlatform::processMessages()
{
    QCoreApplication::processEvents();
}

// The cursor changes when the event loop next runs: work shorter than that never shows it.
void QtPlatform::beginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::endWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace tessaroo
