// SPDX-License-Identifier: GPL-3.0-or-later
// The page preview window.
#include "ui/PagePreviewWindow.h"

#include "model/Label.h"
#include "ui/PreviewPage.h"
#include "ui/PrinterCorrectionPanel.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tessaroo {

SheetView::SheetView(PagePreviewWindow& window) : QWidget(&window), m_window(window)
{
    // paintEvent fills the whole widget itself, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The grey fill is what shows in the gap round the sheet.
    painter.fillRect(rect(), QColor(128, 128, 128));
    drawRulers(painter);
    // The rulers are drawn in widget coordinates before the translation. The page is then drawn
    // with the sheet's top-left corner at 0,0.
    painter.translate(sheetOrigin());
    PreviewDrawing drawing;
    drawing.scale = m_window.scale();
    drawPreviewPage(painter, m_window.preview(), drawing);
}

void SheetView::drawRulers(QPainter& painter)
{
    const SheetGeometry& sheet = m_window.preview().sheet;
    const double scale = m_window.scale();
    const QPoint origin = sheetOrigin();
    painter.fillRect(QRect(0, 0, width(), kRuler), QColor(240, 240, 232));
    painter.fillRect(QRect(0, 0, kRuler, height()), QColor(240, 240, 232));
    painter.setPen(QColor(60, 60, 60));
    painter.drawLine(0, kRuler, width(), kRuler);
    painter.drawLine(kRuler, 0, kRuler, height());
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // across is the top ruler and the other is the left one. Both use the sheet's pixels per
    // centimetre times the current scale, so the ruler marks track the zoom.
    const struct
    {
        bool across;
        double perCm; // screen pixels per centimetre
        int length;   // the sheet's length in screen pixels
    } rulers[] = {{true, sheet.pixelsPerCmX() * scale, int(sheet.paper.width() * scale)},
                  {false, sheet.pixelsPerCmY() * scale, int(sheet.paper.height() * scale)}};
    for (const auto& ruler : rulers) {
        // A ruler with no known resolution is skipped. This also keeps the division in steps away
        // from zero.
        if (ruler.perCm <= 0)
            continue;
        // Numbers far enough apart to be read, ticks for every millimetre or half centimetre
        // that has room.
        const int numberEvery = ruler.perCm >= 18 ? 1 : ruler.perCm >= 9 ? 2 : 5;
        // For example, perCm 12 gives numbers every 2 cm and a tick every half centimetre. perCm
        // 45 gives a number every centimetre and a tick every millimetre. perCm 6 gives a number
        // every 5 cm and one tick per centimetre.
        const int ticksPerCm = ruler.perCm >= 40 ? 10 : ruler.perCm >= 10 ? 2 : 1;
        // The count is truncated, so a partial step at the end is dropped. For example, length 250
        // and perCm 12 with 2 ticks per cm gives 41.67, which becomes 41: ticks from 0 to 20.5 cm.
        const int steps = int(ruler.length / ruler.perCm * ticksPerCm);
        for (int step = 0; step <= steps; ++step) {
            const double at = step * ruler.perCm / ticksPerCm;
            const bool whole = step % ticksPerCm == 0;
            const int cm = step / ticksPerCm;
            // Whole centimetres get 8 pixels. Half centimetres get 5 pixels, but only when
            // millimetres are ticked. All other ticks get 3 pixels.
            const int tick = whole ? 8 : ticksPerCm == 10 && step % 5 == 0 ? 5 : 3;
            if (ruler.across) {
                // Positions are rounded offsets from the sheet origin, so the ticks line up with
                // the sheet drawn after the translation.
                const int x = origin.x() + int(std::lround(at));
                painter.drawLine(x, kRuler - tick, x, kRuler);
                if (whole && cm % numberEvery == 0)
                    painter.drawText(QRect(x + 2, 1, 30, kRuler - 6), Qt::AlignLeft | Qt::AlignTop,
                                     QString::number(cm));
            } else {
                const int y = origin.y() + int(std::lround(at));
                painter.drawLine(kRuler - tick, y, kRuler, y);
                if (whole && cm % numberEvery == 0)
                    painter.drawText(QRect(1, y + 1, kRuler - 6, 12), Qt::AlignLeft | Qt::AlignTop,
                                     QString::number(cm));
            }
        }
    }
    // The corner square is painted last, over the spot where the two rulers cross.
    painter.fillRect(QRect(0, 0, kRuler, kRuler), QColor(220, 220, 210));
    painter.drawText(QRect(0, 0, kRuler, kRuler), Qt::AlignCenter, QStringLiteral("cm"));
}

void SheetView::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120. Smaller deltas, as some touchpads send, give 0 notches and are
    // ignored, so the event passes on to the scroll area.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    // Each notch multiplies the scale by 1.25. One notch back multiplies it by 0.8, and two
    // notches forward by 1.5625.
    m_window.zoomBy(std::pow(1.25, notches));
    event->accept();
}

PagePreviewWindow::PagePreviewWindow(Label& label, Platform& platform, QWidget* parent)
    : AppWindow(platform, parent), m_label(label)
{
    setObjectName(QStringLiteral("pagePreviewWindow"));
    setWindowTitle(QStringLiteral("Page preview"));
    resize(820, 680);

    m_labelChoice = new QRadioButton(QStringLiteral("Label"), this);
    m_labelChoice->setObjectName(QStringLiteral("labelChoice"));
    // "Label" starts checked, so the first description is of the pictures.
    m_labelChoice->setChecked(true);
    m_calibrationChoice = new QRadioButton(QStringLiteral("Calibration frames"), this);
    m_calibrationChoice->setObjectName(QStringLiteral("calibrationChoice"));
    m_checkPageChoice = new QRadioButton(QStringLiteral("Check page"), this);
    m_checkPageChoice->setObjectName(QStringLiteral("checkPageChoice"));
    m_checkPageChoice->setAccessibleName(QStringLiteral("Check page"));
    auto* choices = new QButtonGroup(this);
    choices->addButton(m_labelChoice);
    choices->addButton(m_calibrationChoice);
    choices->addButton(m_checkPageChoice);
    m_fitButton = new QToolButton(this);
    m_fitButton->setObjectName(QStringLiteral("fitButton"));
    m_fitButton->setText(QStringLiteral("Fit"));
    m_fitButton->setToolTip(QStringLiteral("The whole sheet in the window"));
    m_actualSizeButton = new QToolButton(this);
    m_actualSizeButton->setObjectName(QStringLiteral("actualSizeButton"));
    m_actualSizeButton->setText(QStringLiteral("100 %"));
    m_actualSizeButton->setToolTip(QStringLiteral("True size on the screen"));
    m_zoomText = new QLabel(this);
    m_zoomText->setObjectName(QStringLiteral("zoomText"));
    m_zoomText->setMinimumWidth(50);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("sheetArea"));
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    m_sheetView = new SheetView(*this);
    m_sheetView->setObjectName(QStringLiteral("sheetView"));
    m_scrollArea->setWidget(m_sheetView);
    // The sheet view keeps the size layoutSheet gives it. Scroll bars appear when that size is
    // larger than the viewport.
    m_scrollArea->setWidgetResizable(false);

    m_figuresText = new QLabel(this);
    m_figuresText->setObjectName(QStringLiteral("figuresText"));
    m_figuresText->setWordWrap(true);
    m_figuresText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_figuresText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_figuresText->setFixedWidth(230);
    m_figuresText->setTextFormat(Qt::RichText);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_labelChoice);
    bar->addWidget(m_calibrationChoice);
    bar->addWidget(m_checkPageChoice);
    bar->addStretch(1);
    bar->addWidget(m_fitButton);
    bar->addWidget(m_actualSizeButton);
    bar->addWidget(m_zoomText);
    m_correctionPanel = new PrinterCorrectionPanel(m_label, platform, this);
    m_correctionPanel->setFixedWidth(230);
    // The panel's request is passed on as this window's own signal.
    connect(m_correctionPanel, &PrinterCorrectionPanel::checkPageRequested, this,
            &PagePreviewWindow::checkPageRequested);
    auto* side = new QVBoxLayout;
    side->addWidget(m_correctionPanel);
    side->addWidget(m_figuresText, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(m_scrollArea, 1);
    body->addLayout(side);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(6, 6, 6, 6);
    all->addLayout(bar);
    all->addLayout(body, 1);

    // buttonToggled fires both for the button turned off and for the one turned on. Acting only on
    // the second refreshes once per switch.
    connect(choices, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            refresh();
    });
    connect(m_fitButton, &QToolButton::clicked, this, &PagePreviewWindow::zoomToFit);
    connect(m_actualSizeButton, &QToolButton::clicked, this, &PagePreviewWindow::zoomToActualSize);

    // The window may go before the label: a watcher outliving it does nothing.
    QPointer<PagePreviewWindow> self(this);
    // The four watchers all funnel into changed(), which refreshes at once or marks the window
    // stale.
    m_label.watchEntries([self](Label::Entry) {
        if (self)
            self->changed();
    });
    m_label.watchPositionPixels([self](Label::Entry) {
        if (self)
            self->changed();
    });
    m_label.watchSlots([self](LabelModel, int) {
        if (self)
            self->changed();
    });
    m_label.watchSettings([self] {
        if (self)
            self->changed();
    });
}

void PagePreviewWindow::showPreview()
{
    show();
    raise();
    activateWindow();
}

double PagePreviewWindow::actualSizeScale() const
{
    // Without a screen the scale assumes 96 dpi. Without a known printer resolution it assumes 300
    // dpi, which gives 96 / 300 = 0.32.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInchX() : 96;
    const double printerDpi = m_preview.sheet.dpiX > 0 ? m_preview.sheet.dpiX : 300;
    return screenDpi / printerDpi;
}

double PagePreviewWindow::fitScale() const
{
    const QSize paper = m_preview.sheet.paper;
    // An empty paper size has nothing to fit, so the true size is used instead.
    if (paper.isEmpty())
        return actualSizeScale();
    // The room is the viewport less one ruler and a gap on each side, which is 36 pixels each way.
    // For example, a 560 by 600 viewport and a 2480 by 3508 sheet give min(524/2480, 564/3508),
    // which is about 0.161.
    const QSize room =
        m_scrollArea->maximumViewportSize() -
        QSize(SheetView::kRuler + 2 * SheetView::kGap, SheetView::kRuler + 2 * SheetView::kGap);
    // The lower bound of 0.001 keeps the scale above zero when the viewport is smaller than the
    // rulers.
    return std::max(0.001, std::min(double(room.width()) / paper.width(),
                                    double(room.height()) / paper.height()));
}

void PagePreviewWindow::zoomToFit()
{
    m_fitting = true;
    setScale(fitScale());
}

void PagePreviewWindow::zoomToActualSize()
{
    m_fitting = false;
    setScale(actualSizeScale());
}

void PagePreviewWindow::zoomBy(double factor)
{
    m_fitting = false;
    const double actual = actualSizeScale();
    // With a true-size scale of 0.32, the zoom stays between 0.0064 and 2.56.
    setScale(std::clamp(m_scale * factor, actual * 0.02, actual * 8));
}

void PagePreviewWindow::setScale(double scale)
{
    m_scale = scale;
    // The percentage is relative to true size, not to printer pixels. For example, scale 0.16 with
    // a true-size scale of 0.32 shows "50 %".
    m_zoomText->setText(QStringLiteral("%1 %").arg(qRound(100 * scale / actualSizeScale())));
    layoutSheet();
}

void PagePreviewWindow::layoutSheet()
{
    const QSize paper = m_preview.sheet.paper;
    // The sheet's scaled size is rounded up, then the ruler and two gaps are added. This leaves a
    // gap after the sheet on the right and at the bottom as well.
    m_sheetView->resize(
        int(std::ceil(paper.width() * m_scale)) + SheetView::kRuler + 2 * SheetView::kGap,
        int(std::ceil(paper.height() * m_scale)) + SheetView::kRuler + 2 * SheetView::kGap);
    m_sheetView->update();
}

void PagePreviewWindow::changed()
{
    // While hidden, the window only marks itself stale. showEvent does the refresh when the window
    // appears.
    if (isVisible())
        refresh();
    else
        m_stale = true;
}

void PagePreviewWindow::refresh()
{
    m_stale = false;
    // Pictures is the default, and it is what the "Label" choice gives.
    PageContent content = PageContent::Pictures;
    if (m_calibrationChoice->isChecked())
        content = PageContent::CalibrationFrames;
    else if (m_checkPageChoice->isChecked())
        content = PageContent::CheckPage;
    m_preview = describePage(m_label, content);
    QString html;
    for (const QString& line : m_preview.figures) {
        // Warning lines are recognised by their wording. Each line is escaped, so its text is
        // never read as markup.
        const bool warn = line.endsWith(QLatin1String(": prints blurred")) ||
                          line.startsWith(QLatin1String("The page cannot"));
        html += warn ? QStringLiteral("<p style=\"color:%1\">%2</p>")
                           .arg(kLowResolutionColor.name(), line.toHtmlEscaped())
                     : QStringLiteral("<p>%1</p>").arg(line.toHtmlEscaped());
    }
    m_figuresText->setText(html);
    // Fitting is recomputed because the paper may have changed. Otherwise the same scale is set
    // again, which resizes the view for the new paper and redraws it.
    if (m_fitting)
        zoomToFit();
    else
        setScale(m_scale);
}

void PagePreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        requestClose();
        return;
    }
    AppWindow::keyPressEvent(event);
}

void PagePreviewWindow::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    // The first show always refreshes because m_stale starts true.
    if (m_stale)
        refresh();
}

void PagePreviewWindow::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    // A resize refits only while fitting. Zooming with the wheel or choosing 100 % turns fitting
    // off, so a resize leaves the scale alone.
    if (m_fitting)
        zoomToFit();
}

} // namespace tessaroo
