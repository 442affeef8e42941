// SPDX-License-Identifier: GPL-3.0-or-later
// Label models and picture slots: the model choice, the picture switches and loading a
// picture file into a slot.
#include "app/Unit1.h"

#include "geometry/LabelGeometry.h"
#include "platform/Platform.h"

namespace tessaroo {

void TForm1::SpeedButton9Click()
{
    const QString model = ComboBox2->currentText();
    if (model == kModelCd) {
        Panel4->show();
        StatusBar1->setPanelText(0, QStringLiteral("Image 1"));
        Panel5->hide();
        Panel12->hide();
    }
    if (model == kModelBoxBack) {
        Panel11->show();
        StatusBar1->setPanelText(0, QStringLiteral("Image 1"));
        Panel12->hide();
    }
    if (model == kModelBoxFront) {
        Panel17->hide();
        StatusBar1->setPanelText(0, QStringLiteral("Image 1"));
        Panel15->show();
    }
}

void TForm1::SpeedButton10Click()
{
    const QString model = ComboBox2->currentText();
    if (model == kModelCd) {
        Panel4->hide();
        StatusBar1->setPanelText(0, QStringLiteral("Image 2"));
        Panel5->show();
    }
    if (model == kModelBoxBack) {
        Panel11->hide();
        StatusBar1->setPanelText(0, QStringLiteral("Image 2"));
        Panel12->show();
    }
    if (model == kModelBoxFront) {
        Panel15->hide();
        StatusBar1->setPanelText(0, QStringLiteral("Image 2"));
        Panel17->show();
    }
}

void TForm1::ComboBox2Click()
{
    const QString model = ComboBox2->currentText();
    if (model == kModelBoxBack) {
        SpeedButton9Click();
        Panel5->hide();
        Panel4->hide();
        Panel15->hide();
        Panel17->hide();
        Panel11->show();
    }
    if (model == kModelCd) {
        SpeedButton9Click();
        Panel11->hide();
        Panel5->hide();
        Panel15->hide();
        Panel17->hide();
        Panel4->show();
    }
    if (model == kModelBoxFront) {
        SpeedButton9Click();
        Panel11->hide();
        Panel5->hide();
        Panel4->hide();
        Panel12->hide();
        Panel15->show();
    }
    Txy();
}

TImage* TForm1::slotImage(const QString& model, int picture) const
{
    if (model == kModelCd)
        return picture == 1 ? Image1 : Image6;
    if (model == kModelBoxBack)
        return picture == 1 ? Image7 : Image8;
    if (model == kModelBoxFront)
        return picture == 1 ? Image9 : Image11;
    return nullptr;
}

TEdit* TForm1::slotFileName(const QString& model, int picture) const
{
    if (model == kModelCd)
        return picture == 1 ? Edit17 : Edit18;
    if (model == kModelBoxBack)
        return picture == 1 ? Edit19 : Edit20;
    if (model == kModelBoxFront)
        return picture == 1 ? Edit21 : Edit22;
    return nullptr;
}

void TForm1::loadIntoSlot(TImage* image, TEdit* fileName)
{
    // OpenDialog1: one entry shown under its own pattern text; the brackets hand the file
    // dialog the same five patterns in the form it filters by.
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filters = {
        QStringLiteral("*.bmp;*.jpg;*.ico;*.emf;*.wmf (*.bmp *.jpg *.ico *.emf *.wmf)")};
    const auto path = platform().fileDialog(request);
    if (!path)
        return;
    // The slot keeps its picture and file name unless the new picture loads completely: a
    // failure throws here, before either is touched.
    Picture picture = loadPicture(*path);
    image->setPicture(std::move(picture));
    fileName->setText(*path);
}

void TForm1::Image1Click()
{
    loadIntoSlot(Image1, Edit17);
}

void TForm1::Image6Click()
{
    loadIntoSlot(Image6, Edit18);
}

void TForm1::Image7Click()
{
    loadIntoSlot(Image7, Edit19);
}

void TForm1::Image8Click()
{
    loadIntoSlot(Image8, Edit20);
}

void TForm1::Image9Click()
{
    loadIntoSlot(Image9, Edit21);
}

void TForm1::Image11Click()
{
    loadIntoSlot(Image11, Edit22);
}

} // namespace tessaroo
