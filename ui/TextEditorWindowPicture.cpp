// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's picture buttons: Apply draws the text, Reset starts again, Accept puts the
// picture into the main window's slot, Cancel leaves, Save writes the view as a bitmap file.
#include "ui/TextEditorWindow.h"

#include "formats/BitmapFile.h"
#include "model/CdMask.h"
#include "model/EditorLists.h"
#include "model/EditorText.h"
#include "model/FileNames.h"
#include "model/Label.h"
#include "ui/InsertTextWindow.h"
#include "ui/Platform.h"
#include "ui/SimpleComboBox.h"

namespace tessaroo {

namespace {

const QString kDefaultSize = QStringLiteral("8");

} // namespace

std::optional<EditorSlot> TextEditorWindow::currentSlot() const
{
    return editorSlot(m_label.modelText(), m_label.currentPictureText());
}

void TextEditorWindow::openCurrentPicture()
{
    // Both sizes start again at 8 each time, whether or not the editor opens.
    bodySize = 8;
    titleSize = 8;
    bodySizeLabel->setText(kDefaultSize);
    titleSizeLabel->setText(kDefaultSize);

    const std::optional<EditorSlot> slot = currentSlot();
    if (!slot)
        return;
    const QString fileName = m_label.slot(slot->model, slot->picture).fileName;
    if (fileName.isEmpty()) {
        platform().showMessage(QStringLiteral("Please, load a picture ..."));
        return;
    }
    const bool firstCd = slot->model == LabelModel::Cd && slot->picture == 1;

    pictureView->show();
    colorList->setItemIndex(1); // "Black"
    sizeList->setItemIndex(1);  // "8"
    fontList->setItems(screenFonts());
    fontList->setItemIndex(0);
    if (!firstCd && m_insertText)
        m_insertText->setInsertBoxFace(fontList->item(0));
    pictureView->setGeometry(slot->placement);

    if (isJpegFileName(fileName)) {
        platform().showMessage(jpegRefusal(*slot));
        return;
    }
    {
        WaitCursor wait(platform());
        pictureView->setPicture(Picture::fromImage(cleanPicture(*slot)));
    }
    if (firstCd) {
        const QSize source = m_label.slot(LabelModel::Cd, 1).picture.size();
        statusBar->setPanelText(
            0, QStringLiteral("%1/%2 Pixels").arg(source.width()).arg(source.height()));
    }
    showModal();
}

QImage TextEditorWindow::cleanPicture(const EditorSlot& slot) const
{
    // A CD starts from what its slot shows now, text accepted earlier included; the case
    // inserts start from their file.
    if (slot.cdMask)
        return withCdMask(bitmapPixels(m_label.slot(slot.model, slot.picture).picture),
                          maskView->picture().image());
    return loadBitmapFile(m_label.slot(slot.model, slot.picture).fileName);
}

void TextEditorWindow::apply()
{
    const std::optional<EditorSlot> slot = currentSlot();
    if (!slot)
        return;
    QImage picture = cleanPicture(*slot);
    tabsField->interpretText();
    const QString title = titleBox->toPlainText();
    if (title.isEmpty()) {
        titleSize = 0;
        if (textTarget == 0) {
            textTarget = 1;
            bodySize = selectedSize(bodySize);
        }
    }
    EditorText text;
    text.tabs = tabsField->value();
    text.bodyLineGap = slot->bodyLineGap;
    text.title = {boxLines(title), titleSize, titleColor, titleFace};
    text.body = {boxLines(m_insertText ? m_insertText->bodyBox->toPlainText() : QString()),
                 bodySize, bodyColor, bodyFace};
    // The second CD picture takes its body face from the font list as it stands.
    if (slot->model == LabelModel::Cd && slot->picture == 2)
        text.body.face = fontList->selectedItem();
    drawEditorText(picture, text);
    pictureView->setPicture(Picture::fromImage(std::move(picture)));
}

void TextEditorWindow::reset()
{
    const std::optional<EditorSlot> slot = currentSlot();
    if (!slot)
        return;
    WaitCursor wait(platform());
    // A CD slot is read again from its file first, so that text accepted into it earlier is
    // gone from the main window too.
    if (slot->cdMask) {
        const QString file = m_label.slot(slot->model, slot->picture).fileName;
        m_label.setSlotPicture(slot->model, slot->picture,
                               Picture::fromImage(loadBitmapFile(file)));
    }
    pictureView->setPicture(Picture::fromImage(cleanPicture(*slot)));
}

void TextEditorWindow::accept()
{
    if (const std::optional<EditorSlot> slot = currentSlot())
        m_label.setSlotPicture(slot->model, slot->picture, pictureView->picture());
    requestClose();
}

void TextEditorWindow::cancel()
{
    if (m_insertText)
        m_insertText->requestClose();
    requestClose();
}

void TextEditorWindow::save()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filters = {QStringLiteral("BMP file")};
    request.fileName = QStringLiteral("Vimbrel");
    const std::optional<QString> chosen = platform().fileDialog(request);
    if (!chosen)
        return;
    // The file holds the picture as the window shows it, at the size of the view.
    const QImage view = viewBitmap(pictureView->picture().image(), pictureView->size());
    writeBmpFile(bmpFileName(*chosen), view);
}

} // namespace tessaroo
