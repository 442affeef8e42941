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

    // The colours of the top and the bottom band, invalid until chosen.
    QColor firstColor() const { return m_firstColor; }
    QColor lastColor() const { return m_lastColor; }

    void resetColors();
    void chooseFirstColor();
    void chooseLastColor();
    // Draws the gradient between the two colours into the gradient view.
    void updateGradient();
    void apply();
    void closeGradient();

private:
    BevelPanel* m_toolbar;          // toolbar
    BevelPanel* m_firstColorSwatch; // first-colour swatch
    FlatButton* m_firstColorButton; // "First Color"
    BevelPanel* m_lastColorSwatch;  // last-colour swatch
    FlatButton* m_lastColorButton;  // "Last Color"
    QFrame* m_separator1;
    FlatButton* m_applyButton; // "Apply now ..."
    QFrame* m_separator2;
    FlatButton* m_closeButton;   // "Close"
    PictureView* m_gradientView; // the gradient picture, empty until a colour is chosen
    StatusBar* m_statusBar;
    QColor m_firstColor;
    QColor m_lastColor;
    // The colour dialog opens on the last colour chosen with either button.
    QColor m_dialogColor = Qt::black;

    void chooseColor(QColor& color, BevelPanel* swatch);
    void applyTo(const QString& fileName, int picture);

    Label& m_label;
};

} // namespace tessaroo
