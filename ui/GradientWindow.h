// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window: two colours, a 450 x 450 vertical gradient, and putting it into the
// current picture slot of the "CD" model.
#pragma once

#include "ui/AppWindow.h"
#include "ui/Controls.h"

#include <QColor>

namespace tessaroo {

class Label;

class GradientWindow : public AppWindow
{
    Q_OBJECT
public:
    // The gradient goes into the label's current "CD" picture, its file into the program's
    // folder.
    GradientWindow(Label& label, Platform& platform, QWidget* parent = nullptr);

    BevelPanel* toolbar;          // toolbar
    BevelPanel* firstColorSwatch; // first-colour swatch
    FlatButton* firstColorButton; // "First Color"
    BevelPanel* lastColorSwatch;  // last-colour swatch
    FlatButton* lastColorButton;  // "Last Color"
    QFrame* separator1;
    FlatButton* applyButton; // "Apply now ..."
    QFrame* separator2;
    FlatButton* closeButton;   // "Close"
    PictureView* gradientView; // the gradient picture, empty until a colour is chosen
    StatusBar* statusBar;

    QColor firstColor; // colour of the top band
    QColor lastColor;  // colour of the bottom band
    // The colour dialog opens on the last colour chosen with either button.
    QColor dialogColor = Qt::black;

    void resetColors();
    void chooseFirstColor();
    void chooseLastColor();
    // Draws the gradient between the two colours into gradientView.
    void updateGradient();
    void apply();
    void closeGradient();

private:
    void chooseColor(QColor& color, BevelPanel* swatch);
    void applyTo(const QString& fileName, int picture);

    Label& m_label;
};

} // namespace tessaroo
