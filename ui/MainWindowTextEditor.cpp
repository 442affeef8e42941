// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Text Editor" command: opens the current slot's picture in the editor.
#include "app/Forms.h"
#include "app/Unit1.h"
#include "platform/Platform.h"
#include "texteditor/EditorLists.h"
#include "texteditor/SimpleComboBox.h"
#include "texteditor/Unit10.h"
#include "texteditor/Unit8.h"

namespace tessaroo {

// Both sizes and their labels are reset before any check, so they are back at 8 even when a
// missing slot, an empty file name or a JPEG stops the editor from opening.
void TForm1::SpeedButton11Click()
{
    TForm8& editor = *Form8;
    // Both sizes start again at 8 on every click, whether or not the editor opens.
    editor.TextSize = 8;
    editor.TitleSize = 8;
    editor.Label5->setText(QStringLiteral("8"));
    editor.Label6->setText(QStringLiteral("8"));

    const QString model = ComboBox2->currentText();
    // The slot comes from the model and the text of the status bar's first panel. When there is no
    // slot, the click ends quietly with only the sizes reset.
    const std::optional<EditorSlot> slot = editorSlot(model, StatusBar1->panelText(0));
    if (!slot)
        return;
    const QString fileName = slotFileName(model, slot->picture)->text();
    if (fileName.isEmpty()) {
        platform().showMessage(QStringLiteral("Please, load a picture ..."));
        return;
    }
    // Only the first Cd picture skips the insert-box face and gets the pixel size of its source in
    // the editor's status bar.
    const bool firstCd = slot->model == LabelModel::Cd && slot->picture == 1;

    editor.Image1->show();
    editor.ComboBox3->setItemIndex(1); // "Black"
    editor.ComboBox2->setItemIndex(1); // "8"
    editor.ComboBox1->setItems(screenFonts());
    editor.ComboBox1->setItemIndex(0);
    // Form10 may not exist yet, so it is checked before use.
    if (!firstCd && Form10)
        Form10->setInsertBoxFace(editor.ComboBox1->item(0));
    editor.Image1->setGeometry(slot->placement);

    // This check comes after the editor's image is shown, its lists are filled and its geometry is
    // set. A refused JPEG therefore leaves those changes in place without opening the editor.
    if (isJpegPath(fileName)) {
        platform().showMessage(jpegRefusal(*slot));
        return;
    }
    editor.Image1->setPicture(Picture::fromImage(editor.cleanPicture(*slot)));
    if (firstCd) {
        // The size is that of the slot's own picture, not of the cleaned copy, so a 1200 by 1000
        // source shows as "1200/1000 Pixels".
        const QSize source = slotImage(model, 1)->picture().size();
        editor.StatusBar1->setPanelText(
            0, QStringLiteral("%1/%2 Pixels").arg(source.width()).arg(source.height()));
    }
    editor.ShowModal();
}

} // namespace tessaroo
