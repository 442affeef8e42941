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
    m_bodySize = 8;
    m_titleSize = 8;
    m_bodySizeLabel->setText(kDefaultSize);
    m_titleSizeLabel->setText(kDefaultSize);

    const std::optional<EditorSlot> slot = currentSlot();
    if (!slot)
        return;
    const QString fileName = m_label.slot(slot->model, slot->picture).fileName;
    if (fileName.isEmpty()) {
        platform().showMessage(QStringLiteral("Please, load a picture ..."));
        return;
    }
    const bool firstCd = slot->model == LabelModel::Cd && slot->picture == 1;

    m_pictureView->show();
    m_colorList->setItemIndex(1); // "Black"
    m_sizeList->setItemIndex(1);  // "8"
    m_fontList->setItems(screenFonts());
    m_fontList->setItemIndex(0);
    if (!firstCd && m_insertText)
        m_insertText->setInsertBoxFace(m_fontList->item(0));
    m_pictureView->setGeometry(slot->placement);

    if (isJpegFileName(fileName)) {
        platform().showMessage(jpegRefusal(*slot));
        return;
    }
    {
        WaitCursor wait(platform());
        m_pictureView->setPicture(cleanPicture(*slot));
    }
    if (firstCd) {
        const QSize source = m_label.slot(LabelModel::Cd, 1).picture.size();
        m_statusBar->setPanelText(
            0, QStringLiteral("%1/%2 Pixels").arg(source.width()).arg(source.height()));
    }
    showModal();
}

Picture TextEditorWindow::cleanPicture(const EditorSlot& slot) const
{
    // A CD starts from what its slot shows now, text accepted earlier included; the case
    // inserts start from their file. Neither is decoded whole for the view: a large bitmap is
    // shown from its copy of the view's size, and decoded where text is drawn on it or it is
    // accepted.
    if (slot.cdMask)
        return withCdMask(bitmapPicture(m_label.slot(slot.model, slot.picture).picture),
                          m_maskView->picture().image());
    return loadBitmapPicture(m_label.slot(slot.model, slot.picture).fileName);
}

void TextEditorWindow::apply()
{
    const std::optional<EditorSlot> slot = currentSlot();
    if (!slot)
        return;
    QImage picture = cleanPicture(*slot).image();
    m_tabsField->interpretText();
    const QString title = m_titleBox->toPlainText();
    if (title.isEmpty()) {
        m_titleSize = 0;
        if (m_textTarget == 0) {
            m_textTarget = 1;
            m_bodySize = selectedSize(m_bodySize);
        }
    }
    EditorText text;
    text.tabs = m_tabsField->value();
    text.bodyLineGap = slot->bodyLineGap;
    text.title = {boxLines(title), m_titleSize, m_titleColor, m_titleFace};
    text.body = {boxLines(m_insertText ? m_insertText->bodyText() : QString()), m_bodySize,
                 m_bodyColor, m_bodyFace};
    // The second CD picture takes its body face from the font list as it stands.
    if (slot->model == LabelModel::Cd && slot->picture == 2)
        text.body.face = m_fontList->selectedItem();
    drawEditorText(picture, text);
    m_pictureView->setPicture(Picture::fromImage(std::move(picture)));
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
        m_label.setSlotPicture(slot->model, slot->picture, loadBitmapPicture(file));
    }
    m_pictureView->setPicture(cleanPicture(*slot));
}

void TextEditorWindow::accept()
{
    if (const std::optional<EditorSlot> slot = currentSlot()) {
        // A CD picture goes into its slot at full size with the mask laid over it: decoded now,
        // so that the slot no longer lays the mask over its file at every use.
        Picture accepted = m_pictureView->picture();
        if (slot->cdMask && accepted.isRaster()) {
            WaitCursor wait(platform());
            accepted = Picture::fromImage(accepted.image(), accepted.kind());
        }
        m_label.setSlotPicture(slot->model, slot->picture, std::move(accepted));
    }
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
    const QImage view = viewBitmap(m_pictureView->picture(), m_pictureView->size());
    writeBmpFile(bmpFileName(*chosen), view);
}

} // namespace tessaroo
