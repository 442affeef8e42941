// SPDX-License-Identifier: GPL-3.0-or-later
// Small controls with the behaviour the program's windows rely on.
#include "ui/Controls.h"

#include "ui/AccessibleButton.h"
#include "ui/Platform.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace tessaroo {

ReportingLineEdit::ReportingLineEdit(Platform& platform, QWidget* parent)
    : QLineEdit(parent), m_platform(platform)
{
    // Typed and pasted changes come as textEdited; changes made by the program go through
    // setText() below, which runs the handler itself.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (onChange)
            m_platform.run(onChange);
    });
}

// Setting the text already shown runs no handler: putting "12" into a field that shows "12" leaves
// onChange alone.
void ReportingLineEdit::setText(const QString& text)
{
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
    if (onChange)
        onChange();
}

// Each single-character key goes to the filter, which may leave the character as it is, clear it
// to 0 to swallow the key, turn it into 8 to erase one character, or replace it with another
// printable character. A non-printable replacement other than 8 is dropped with the key accepted.
void ReportingLineEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Escape types its control character (27) like any other key: the filter decides what it
    // becomes (a comma in the position fields, nothing in the size fields).
    const bool isCharacter = typed.size() == 1 && event->key() != Qt::Key_Delete &&
                             event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
    if (!onKeyPress || !isCharacter || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar ch = typed.at(0);
    // The filter gets the character by reference, and ch is read back once run returns.
    m_platform.run([&] { onKeyPress(ch); });
    if (ch.unicode() == 0) {
        event->accept();
        return;
    }
    // An unchanged character gets QLineEdit's own handling, so its insertion and any validator
    // apply as usual.
    if (ch == typed.at(0)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The filter replaced the character: insert the replacement as if it had been typed.
    if (ch.unicode() == 8)
        backspace();
    else if (ch.isPrint())
        insert(QString(ch));
    event->accept();
}

// Qt sets WA_KeyboardFocusChange on a window once its focus has moved by keyboard. A widget that
// got the focus by a click, in a window never navigated by keys, draws no focus cue.
bool showsKeyboardFocus(const QWidget& widget)
{
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void ReportingLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    // Only a frameless edit draws this outline. The rectangle shrinks by one pixel because QRect's
    // right and bottom edges are inclusive, and a one-pixel outline of rect() would fall just
    // outside the widget.
    if (hasFrame() || !showsKeyboardFocus(*this))
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

BevelPanel::BevelPanel(QWidget* parent) : QFrame(parent) {}

void BevelPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void BevelPanel::setCaptionShown(bool shown)
{
    m_captionShown = shown;
    update();
}

void BevelPanel::setBevels(Bevel outer, Bevel inner)
{
    m_outer = outer;
    m_inner = inner;
    update();
}

void BevelPanel::setColor(const QColor& color)
{
    // paintEvent fills nothing itself: the automatic fill paints this colour behind the bevels.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

namespace {
// One-pixel lines along r's edges: Raised puts the light colour top and left and the dark bottom
// and right; any other bevel but None swaps them.
void drawBevel(QPainter& p, QRect r, BevelPanel::Bevel bevel, const QPalette& pal)
{
    if (bevel == BevelPanel::Bevel::None)
        return;
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor topLeft = bevel == BevelPanel::Bevel::Raised ? light : dark;
    const QColor bottomRight = bevel == BevelPanel::Bevel::Raised ? dark : light;
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
// The text on two lines that both fit width, broken at a space: after one of its " - "
// separators where that fits, else anywhere, the longer line as short as it can be. Empty when
// no break fits.
QString twoLines(const QFontMetrics& metrics, const QString& text, int width)
{
    // The first pass tries only spaces that follow a '-', the second any space. Starting bestWidth
    // at width + 1 keeps only splits whose longer line fits. For example, "Red - Blue Green" in
    // the first pass can break only after the '-', giving "Red -" over "Blue Green".
    for (const bool afterSeparator : {true, false}) {
        QString best;
        int bestWidth = width + 1;
        for (qsizetype i = text.indexOf(QLatin1Char(' ')); i > 0;
             i = text.indexOf(QLatin1Char(' '), i + 1)) {
            if (afterSeparator && text.at(i - 1) != QLatin1Char('-'))
                continue;
            const QString first = text.left(i);
            const QString second = text.mid(i + 1);
            const int longer =
                std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
            if (longer < bestWidth) {
                bestWidth = longer;
                best = first + QLatin1Char('\n') + second;
            }
        }
        if (!best.isEmpty())
            return best;
    }
    return {};
}
} // namespace

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    drawBevel(p, r, m_outer, palette());
    // The inner bevel is inset one pixel inside a drawn outer one; with no outer bevel it takes
    // the edge itself.
    if (m_outer != Bevel::None)
        r.adjust(1, 1, -1, -1);
    drawBevel(p, r, m_inner, palette());
    if (m_captionShown && !m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        const QRect area = rect().adjusted(2, 0, -2, 0);
        // A caption too wide for one line goes on two where the panel has room for them, rather
        // than being cut at both ends.
        QString shown = m_caption;
        // The caption goes on two lines only when one line is too wide and the panel is at least
        // two lines high; otherwise it is drawn on one line at its alignment.
        if (p.fontMetrics().horizontalAdvance(m_caption) > area.width() &&
            2 * p.fontMetrics().height() <= area.height()) {
            if (const QString lines = twoLines(p.fontMetrics(), m_caption, area.width());
                !lines.isEmpty())
                shown = lines;
        }
        p.drawText(area, int(m_alignment), shown);
    }
}

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Clearing the rendered copy makes the next paint render the new picture at the view's size.
void PictureView::setPicture(Picture picture)
{
    m_picture = std::move(picture);
    m_shown = QImage();
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    if (m_picture.isEmpty())
        return; // the parent panel's caption shows through
    // The picture is rendered again only when the cache is empty or the view's size differs;
    // resizeEvent also empties it.
    if (m_shown.isNull() || m_shown.size() != size())
        m_shown = m_picture.rendered(size());
    QPainter p(this);
    // A picture's transparent parts show the panel's colour, not what the panel draws while
    // it is empty (a slot's caption).
    p.fillRect(rect(), palette().color(backgroundRole()));
    p.drawImage(0, 0, m_shown);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the view and released outside it gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureView::resizeEvent(QResizeEvent*)
{
    m_shown = QImage();
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {}

// Every panel's text starts empty, one per width.
void StatusBar::setPanels(const std::vector<int>& widths)
{
    m_widths = widths;
    m_texts.assign(widths.size(), QString());
    update();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    // at() throws std::out_of_range for an index past the last panel; a negative index converts to
    // a huge size_t and throws too.
    m_texts.at(size_t(index)) = text;
    update();
}

void StatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    int left = 0;
    for (size_t i = 0; i < m_widths.size(); ++i) {
        const bool last = i + 1 == m_widths.size();
        // Only the last panel stretches. With widths {100, 50} in a bar 300 pixels wide, the
        // second panel is 200 wide. Each frame is 2 pixels narrower than its slot, leaving a gap,
        // and left advances by the listed width.
        const int width = last ? std::max(m_widths[i], this->width() - left) : m_widths[i];
        const QRect r(left, 0, width - 2, height() - 1);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, m_texts[i]);
        left += m_widths[i];
    }
    // onPaint draws after the panels, so its drawing lies on top of them.
    if (onPaint)
        onPaint(p);
}

FlatButton::FlatButton(QWidget* parent) : QToolButton(parent)
{
    // TabFocus: Tab reaches the button but a click gives it no focus. The accessibility install
    // runs on every construction and takes effect once per run.
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    installAccessibleButtons();
}

void paintKeyboardFocus(QWidget& widget)
{
    if (!showsKeyboardFocus(widget))
        return;
    QPainter p(&widget);
    p.setPen(QPen(widget.palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on a rectangle inset by 1, so the whole stroke lies inside the
    // widget.
    p.drawRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1));
}

void FlatButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    paintKeyboardFocus(*this);
}

void FlatButton::setGlyph(const QString& resource)
{
    setIcon(QIcon(resource));
}

void RefreshingComboBox::showPopup()
{
    // The handler runs before the list opens, so it can refill the items the popup then shows.
    if (onPopup)
        onPopup();
    QComboBox::showPopup();
}

void RefreshingComboBox::paintEvent(QPaintEvent* event)
{
    paintList(event);
    if (!showsKeyboardFocus(*this))
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::ButtonText));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RefreshingComboBox::paintList(QPaintEvent* event)
{
    // The usual painting serves unless no item is current and there is a placeholder to show.
    if (currentIndex() >= 0 || placeholderText().isEmpty()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int room =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .width() -
        2;
    // The narrow face the figure fields use, at the box's size and down to 8 pixels.
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(QFontInfo(font()).pixelSize());
    constexpr int kSmallestPixels = 8;
    // The size starts at the box's own font and drops one pixel at a time until the placeholder
    // fits the room. An 11-pixel font goes 10, 9, 8 at most, and the loop stops at 8 either way.
    for (int pixels = QFontInfo(small).pixelSize(); pixels > kSmallestPixels; --pixels) {
        if (QFontMetrics(small).horizontalAdvance(placeholderText()) <= room)
            break;
        small.setPixelSize(pixels - 1);
    }
    painter.setFont(small);
    option.fontMetrics = QFontMetrics(small);
    option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
    // A placeholder still too wide at 8 pixels is cut at the right with an ellipsis.
    option.currentText = option.fontMetrics.elidedText(placeholderText(), Qt::ElideRight, room);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace tessaroo
