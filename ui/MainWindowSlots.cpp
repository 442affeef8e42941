// SPDX-License-Identifier: GPL-3.0-or-later
// Label models and picture slots: the model choice, the picture switches and loading a
// picture file into a slot.
#include "ui/MainWindow.h"

#include "model/LabelGeometry.h"
#include "ui/Platform.h"

namespace tessaroo {

const MainWindow::SlotWidgets& MainWindow::slotWidgets(LabelModel model, int picture) const
{
    for (size_t i = 0; i < kSlotRowCount; ++i) {
        if (slotTable()[i].model == model && slotTable()[i].picture == picture)
            return m_slotWidgets[i];
    }
    return m_slotWidgets[0];
}

BevelPanel* MainWindow::slotPanel(LabelModel model, int picture) const
{
    return slotWidgets(model, picture).panel;
}

PictureView* MainWindow::slotView(LabelModel model, int picture) const
{
    return slotWidgets(model, picture).view;
}

// Every switch ends with one slot panel shown, that of the current picture of the current
// model. (The switches of the earlier program also hid, for some models, panels of other
// models that were hidden already; which ones they named made no difference to what shows,
// and those differences are not kept.)
void MainWindow::showSlot(LabelModel model, int picture)
{
    for (size_t i = 0; i < kSlotRowCount; ++i) {
        const SlotRow& row = slotTable()[i];
        if (row.model != model || row.picture != picture)
            m_slotWidgets[i].panel->hide();
    }
    slotPanel(model, picture)->show();
}

void MainWindow::showPicture(int picture)
{
    m_label.setCurrentPicture(picture);
}

void MainWindow::chooseModel(LabelModel model)
{
    m_label.setModel(model);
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
    WaitCursor wait(platform());
    Picture loaded = tessaroo::loadPicture(path);
    const QString notice = loaded.notice();
    m_label.setSlot(model, picture, {path, std::move(loaded)});
    if (!notice.isEmpty()) {
        wait.end();
        platform().showMessage(notice);
    }
}

} // namespace tessaroo
