// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's picture buttons: Apply draws the text, Reset starts again, Accept puts the
// picture into the main window's slot, Cancel leaves, Save writes the view as a bitmap file.
#include "texteditor/Unit8.h"

#include "app/Forms.h"
#include "app/Unit1.h"
#include "platform/Platform.h"
#include "texteditor/BitmapFile.h"
#include "texteditor/CdMask.h"
#include "texteditor/EditorText.h"
#include "texteditor/SimpleComboBox.h"
#include "texteditor/Unit10.h"

namespace tessaroo {

namespace {

const QString& modelText(LabelModel model)
{
    switch (model) {
    case LabelModel::BoxBack:
        return kModelBoxBack;
    case LabelModel::BoxFront:
        return kModelBoxFront;
    case LabelModel::Cd:
        break;
    }
    return kModelCd;
}

TImage* slotImage(const EditorSlot& slot)
{
    return Form1->slotImage(modelText(slot.model), slot.picture);
}

QString slotFile(const EditorSlot& slot)
{
    return Form1->slotFileName(modelText(slot.model), slot.picture)->text();
}

} // namespace

std::optional<EditorSlot> TForm8::currentSlot() const
{
    if (!Form1)
        return std::nullopt;
    return editorSlot(Form1->ComboBox2->currentText(), Form1->StatusBar1->panelText(0));
}

QImage TForm8::cleanPicture(const EditorSlot& slot) const
{
    // A CD starts from what its slot shows now, text accepted earlier included; the case
    // inserts start from their file.
    if (slot.cdMask)
        return withCdMask(bitmapPixels(slotImage(slot)->picture()), Image2->picture().image());
    return loadBitmapFile(slotFile(slot));
}

void TForm8::SpeedButton3Click()
{
    const std::optional<EditorSlot> slot = currentSlot();
    if (!slot)
        return;
    QImage picture = cleanPicture(*slot);
    SpinEdit1->interpretText();
    const QString title = RichEdit2->toPlainText();
    if (title.isEmpty()) {
        TitleSize = 0;
        if (TextSelected == 0) {
            TextSelected = 1;
            TextSize = selectedSize(TextSize);
        }
    }
    EditorText text;
    text.tabs = SpinEdit1->value();
    text.bodyLineGap = slot->bodyLineGap;
    text.title = {boxLines(title), TitleSize, TitleColor, TitleFontName};
    text.body = {boxLines(Form10 ? Form10->RichEdit1->toPlainText() : QString()), TextSize,
                 TextColor, TextFontName};
    // The second CD picture takes its body face from the font list as it stands.
    if (slot->model == LabelModel::Cd && slot->picture == 2)
        text.body.face = ComboBox1->selectedItem();
    drawEditorText(picture, text);
    Image1->setPicture(Picture::fromImage(std::move(picture)));
}

void TForm8::SpeedButton4Click()
{
    const std::optional<EditorSlot> slot = currentSlot();
    if (!slot)
        return;
    // A CD slot is read again from its file first, so that text accepted into it earlier is
    // gone from the main window too.
    if (slot->cdMask)
        slotImage(*slot)->setPicture(Picture::fromImage(loadBitmapFile(slotFile(*slot))));
    Image1->setPicture(Picture::fromImage(cleanPicture(*slot)));
}

void TForm8::SpeedButton2Click()
{
    if (const std::optional<EditorSlot> slot = currentSlot())
        slotImage(*slot)->setPicture(Image1->picture());
    Close();
}

void TForm8::SpeedButton5Click()
{
    if (Form10)
        Form10->Close();
    Close();
}

void TForm8::SpeedButton6Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filters = {QStringLiteral("BMP file")};
    request.fileName = QStringLiteral("Vimbrel");
    const std::optional<QString> chosen = platform().fileDialog(request);
    if (!chosen)
        return;
    // The file holds the picture as the window shows it, at the size of the view.
    const QImage view = viewBitmap(Image1->picture().image(), Image1->size());
    writeBmpFile(view, bmpFileName(*chosen));
}

} // namespace tessaroo
