// SPDX-License-Identifier: GPL-3.0-or-later
// Small controls with the behaviour the program's windows rely on: edit fields whose change
// handler also runs for changes made by the program, a key filter run before each typed
// character, panels with a caption and bevels, picture controls that stretch their picture,
// status bars with text panels, and flat buttons with a glyph and a hint.
#pragma once

#include "formats/Picture.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <vector>

class QPainter;

namespace tessaroo {

class Platform;

class ReportingLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    // Errors of typed changes go to the platform's error report.
    explicit ReportingLineEdit(Platform& platform, QWidget* parent = nullptr);

    // Runs after every change of the text: typed, pasted or set by the program. An error it
    // raises reaches the code that changed the text (for typed changes, the error report).
    std::function<void()> onChange;
    // Runs for each typed character before it is inserted; it may replace the character,
    // and QChar(0) drops it. Pasted text does not pass here.
    std::function<void(QChar&)> onKeyPress;

    // Sets the text; a text that differs from the present one is a change and runs onChange
    // before this returns. The same text again is no change.
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A field without a frame shows the focus as a line round its edge in its text colour:
    // a read-only field shows no text cursor.
    void paintEvent(QPaintEvent* event) override;

private:
    Platform& m_platform;
};

// A drop-down list that tells before it opens, so that its items can be brought up to date.
// The keyboard's focus shows as a frame in its text colour (the style's own is drawn in the
// highlight colour, which on the main window's black lists does not show).
class RefreshingComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> onPopup;
    void showPopup() override;

protected:
    // A note shown while the list is empty (placeholderText) is drawn in a narrow face, made
    // smaller until it fits the box, and shortened with "…" below a legible size.
    void paintEvent(QPaintEvent* event) override;

private:
    void paintList(QPaintEvent* event);
};

// A panel: optional centred caption, raised or lowered bevels.
class BevelPanel : public QFrame
{
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };
    explicit BevelPanel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // A slot's panel keeps its caption but draws it only while its picture view is empty.
    void setCaptionShown(bool shown);
    void setBevels(Bevel outer, Bevel inner);
    void setColor(const QColor& color);
    void setCaptionAlignment(Qt::Alignment alignment)
    {
        m_alignment = alignment;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    bool m_captionShown = true;
    Bevel m_outer = Bevel::Raised;
    Bevel m_inner = Bevel::None;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

// A picture control: shows its picture stretched to its own size (proportions not kept).
// It owns the picture at full resolution and keeps one scaled copy for the screen, made once
// per picture and size, so that a large photo is not rescaled at every paint.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    const Picture& picture() const { return m_picture; }
    void setPicture(Picture picture);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Picture m_picture;
    QImage m_shown; // m_picture scaled to the control's size, made on demand
};

// A status bar with fixed-width text panels; extra drawing on its surface comes from
// onPaint, run at the end of every paint.
class StatusBar : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setPanels(const std::vector<int>& widths);
    int panelCount() const { return int(m_texts.size()); }
    QString panelText(int index) const { return m_texts.at(size_t(index)); }
    void setPanelText(int index, const QString& text);

    std::function<void(QPainter&)> onPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> m_widths;
    std::vector<QString> m_texts;
};

// A speed button: flat, a glyph and an optional caption, the hint as tooltip (which assistive
// technology reads as its description). Tab reaches it and Space presses it; a click leaves
// the keyboard focus where it was. The focus shows as a frame.
class FlatButton : public QToolButton
{
    Q_OBJECT
public:
    explicit FlatButton(QWidget* parent = nullptr);
    void setGlyph(const QString& resource);
    void setHint(const QString& hint) { setToolTip(hint); }
    QString hint() const { return toolTip(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// True while the widget has the focus and the keyboard has moved the focus in its window (Tab,
// a shortcut), as the styles show their focus frames: a window just opened shows none.
bool showsKeyboardFocus(const QWidget& widget);
// Draws the keyboard's focus as a frame inside the widget's edge, once it shows (above).
void paintKeyboardFocus(QWidget& widget);

// Places a child at left, top with the given size.
template <class W> W* place(W* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

} // namespace tessaroo
