// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window: two colours, a 450 x 450 vertical gradient, and putting it into the
// current picture slot of the "CD" model.
#pragma once

#include "platform/Controls.h"
#include "platform/TForm.h"

#include <QColor>

namespace tessaroo {

class Tdegrader : public TForm
{
    Q_OBJECT
public:
    explicit Tdegrader(QWidget* parent = nullptr);

    TPanel* Panel2;             // toolbar
    TPanel* Panel3;             // first-colour swatch
    TSpeedButton* SpeedButton1; // "First Color"
    TPanel* Panel4;             // last-colour swatch
    TSpeedButton* SpeedButton2; // "Last Color"
    QFrame* Bevel1;
    TSpeedButton* SpeedButton4; // "Apply now ..."
    QFrame* Bevel2;
    TSpeedButton* SpeedButton5; // "Close"
    TImage* Image1;             // the gradient picture, empty until a colour is chosen
    TStatusBar* StatusBar1;

    QColor FirstColor; // colour of the top band
    QColor LastColor;  // colour of the bottom band
    // The colour dialog opens on the last colour chosen with either button.
    QColor ColorDialog1Color = Qt::black;

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // Draws the gradient between the two colours into Image1.
    void degradeur();
    void SpeedButton4Click();
    void SpeedButton5Click();

private:
    void chooseColor(QColor& color, TPanel* swatch);
    void applyTo(const QString& fileName, TImage* slot, TEdit* slotFileName);
};

} // namespace tessaroo
