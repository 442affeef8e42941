// SPDX-License-Identifier: GPL-3.0-or-later
// Label models and picture slots: the model choice, the picture switches and loading a
// picture file into a slot.
#include "ui/MainWindow.h"

#include "model/LabelGeometry.h"
#include "ui/Platform.h"

namespace tessaroo {

void MainWindow::setCurrentPicture(int picture)
{
    m_label.setCurrentPicture(picture);
    statusBar->setPanelText(0, m_label.currentPictureText());
}

void MainWindow::showPicture1()
{
    switch (m_label.model()) {
    case LabelModel::Cd:
        cd1Panel->show();
        setCurrentPicture(1);
        cd2Panel->hide();
        boxBack2Panel->hide();
        break;
    case LabelModel::BoxBack:
        boxBack1Panel->show();
        setCurrentPicture(1);
        boxBack2Panel->hide();
        break;
    case LabelModel::BoxFront:
        boxFront2Panel->hide();
        setCurrentPicture(1);
        boxFront1Panel->show();
        break;
    }
}

void MainWindow::showPicture2()
{
    switch (m_label.model()) {
    case LabelModel::Cd:
        cd1Panel->hide();
        setCurrentPicture(2);
        cd2Panel->show();
        break;
    case LabelModel::BoxBack:
        boxBack1Panel->hide();
        setCurrentPicture(2);
        boxBack2Panel->show();
        break;
    case LabelModel::BoxFront:
        boxFront1Panel->hide();
        setCurrentPicture(2);
        boxFront2Panel->show();
        break;
    }
}

void MainWindow::modelChosen()
{
    switch (m_label.model()) {
    case LabelModel::BoxBack:
        showPicture1();
        cd2Panel->hide();
        cd1Panel->hide();
        boxFront1Panel->hide();
        boxFront2Panel->hide();
        boxBack1Panel->show();
        break;
    case LabelModel::Cd:
        showPicture1();
        boxBack1Panel->hide();
        cd2Panel->hide();
        boxFront1Panel->hide();
        boxFront2Panel->hide();
        cd1Panel->show();
        break;
    case LabelModel::BoxFront:
        showPicture1();
        boxBack1Panel->hide();
        cd2Panel->hide();
        cd1Panel->hide();
        boxBack2Panel->hide();
        boxFront1Panel->show();
        break;
    }
    updatePrintedSize();
}

PictureView* MainWindow::slotView(LabelModel model, int picture) const
{
    switch (model) {
    case LabelModel::Cd:
        return picture == 1 ? cd1View : cd2View;
    case LabelModel::BoxBack:
        return picture == 1 ? boxBack1View : boxBack2View;
    case LabelModel::BoxFront:
        return picture == 1 ? boxFront1View : boxFront2View;
    }
    return nullptr;
}

void MainWindow::loadPicture(LabelModel model, int picture)
{
    // The first entry is shown under its own pattern text; the brackets hand the file dialog
    // the same five patterns in the form it filters by. The second lists every kind read.
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filters = {
        QStringLiteral("*.bmp;*.jpg;*.ico;*.emf;*.wmf (*.bmp *.jpg *.ico *.emf *.wmf)"),
        QStringLiteral("All pictures (*.bmp *.jpg *.jpeg *.ico *.emf *.wmf *.png *.tif *.tiff "
                       "*.webp)")};
    const auto path = platform().fileDialog(request);
    if (!path)
        return;
    loadPictureFile(model, picture, *path);
}

void MainWindow::loadPictureFile(LabelModel model, int picture, const QString& path)
{
    // The slot keeps its picture and file name unless the new picture loads completely: a
    // failure throws here, before either is touched.
    WaitCursor wait;
    Picture loaded = tessaroo::loadPicture(path);
    m_label.setSlot(model, picture, {path, std::move(loaded)});
}

} // namespace tessaroo
