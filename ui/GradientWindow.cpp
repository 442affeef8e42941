// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window.
#include "ui/GradientWindow.h"

#include "formats/BitmapFile.h"
#include "formats/Error.h"
#include "model/Gradient.h"
#include "model/Label.h"
#include "model/LabelGeometry.h"
#include "ui/Platform.h"

#include <QPainter>
#include <QStyle>

namespace tessaroo {

namespace {

// Each glyph is drawn by its callback onto a transparent 16 x 16 pixmap with antialiasing on, so
// the areas the callback leaves unpainted stay see-through on the flat buttons.
QIcon paintedIcon(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

// A small square of four colours, the colour buttons' glyph.
QIcon colorSquareIcon()
{
    return paintedIcon([](QPainter& p) {
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // Index i gives column i % 2 and row i / 2 of a 2 x 2 grid of 6-pixel squares from (2, 2);
        // for example, i = 3 (yellow) lands at (8, 8).
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRect(2 + (i % 2) * 6, 2 + (i / 2) * 6, 6, 6), colors[i]);
        p.setPen(Qt::black);
        // The half-pixel offset puts the antialiased 1-pixel outline on pixel centres, so it stays
        // one sharp pixel wide instead of blurring over two.
        p.drawRect(QRectF(1.5, 1.5, 12, 12));
    });
}

// A red disc with a white cross, the close button's glyph.
QIcon closeIcon()
{
    return paintedIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
}

QFrame* separator(QWidget* parent, const char* name, int left)
{
    // Top 4 and height 30 match the toolbar buttons, so each sunken line runs the buttons' full
    // height between them.
    auto* bevel = place(new QFrame(parent), left, 4, 2, 30);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

} // namespace

// Only the listed title-bar hints apply, because CustomizeWindowHint replaces the defaults; there
// is no maximize button, and the fixed layout below assumes the client size never changes.
GradientWindow::GradientWindow(Label& label, Platform& platform, QWidget* parent)
    : AppWindow(platform, parent,
                Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint),
      m_label(label)
{
    setObjectName(QStringLiteral("GradientWindow"));
    setWindowTitle(QStringLiteral("Vorivadad V1.1"));
    setClientSize(463, 519);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // The white window colour, with autoFillBackground, paints the whole client area white behind
    // the toolbar, the picture and the status bar.
    setPalette(white);
    setAutoFillBackground(true);

    m_toolbar = place(new BevelPanel(this), 0, 0, 463, 38);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    auto swatch = [this](const char* name, int left) {
        // Top 9 and height 20 centre each swatch in the 38-pixel toolbar (9 + 20 + 9), as top 4
        // and height 30 centre the buttons.
        auto* panel = place(new BevelPanel(m_toolbar), left, 9, 20, 20);
        panel->setObjectName(QLatin1String(name));
        panel->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);
        return panel;
    };
    // A button without a caption is named for assistive technology by its command.
    auto button = [this](const char* name, int left, int width, const QString& caption,
                         const QString& hint, const QIcon& icon, const QString& command = {}) {
        auto* b = place(new FlatButton(m_toolbar), left, 4, width, 30);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(command);
        b->setText(caption);
        b->setHint(hint);
        b->setIcon(icon);
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                : Qt::ToolButtonTextBesideIcon);
        return b;
    };
    const QString chooseColor = QStringLiteral("Choose color");
    // From left: swatch 6–26, button 28–120, swatch 126–146, button 148–240, separator 246, apply
    // 254–286, separator 292, close 300–332.
    m_firstColorSwatch = swatch("firstColorSwatch", 6);
    m_firstColorButton = button("firstColorButton", 28, 92, QStringLiteral("First Color"),
                                chooseColor, colorSquareIcon());
    m_lastColorSwatch = swatch("lastColorSwatch", 126);
    m_lastColorButton = button("lastColorButton", 148, 92, QStringLiteral("Last Color"),
                               chooseColor, colorSquareIcon());
    m_separator1 = separator(m_toolbar, "separator1", 246);
    m_applyButton =
        button("applyButton", 254, 32, QString(), QStringLiteral("Apply now ..."),
               style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Apply"));
    m_separator2 = separator(m_toolbar, "separator2", 292);
    m_closeButton = button("closeButton", 300, 32, QString(), QStringLiteral("Close"), closeIcon(),
                           QStringLiteral("Close"));

    // At 7, 44, the square view sits under the toolbar and ends above the status bar, which starts
    // at 500.
    m_gradientView = place(new PictureView(this), 7, 44, kGradientSize, kGradientSize);
    m_gradientView->setObjectName(QStringLiteral("gradientView"));
    m_gradientView->setCursor(Qt::ArrowCursor);

    // The status bar fills the last 19 pixels of the 519-pixel client height.
    m_statusBar = place(new StatusBar(this), 0, 519 - 19, 463, 19);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setPanels({128, 50});
    m_statusBar->setPanelText(0, QStringLiteral("Picture size : 450*450"));
    m_statusBar->setPanelText(1, QStringLiteral("Linear Gradient"));

    const std::pair<FlatButton*, void (GradientWindow::*)()> handlers[] = {
        {m_firstColorButton, &GradientWindow::chooseFirstColor},
        {m_lastColorButton, &GradientWindow::chooseLastColor},
        {m_applyButton, &GradientWindow::apply},
        {m_closeButton, &GradientWindow::closeGradient}};
    // Every button's click runs its member through guarded, bound to this window.
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, guarded(this, handler));
    platform.run([this] { resetColors(); });
}

void GradientWindow::resetColors()
{
    // Both colours start as white rather than invalid, so a gradient drawn after choosing only one
    // colour fades to or from white.
    m_firstColor = Qt::white;
    m_lastColor = Qt::white;
}

void GradientWindow::chooseColor(QColor& color, BevelPanel* swatch)
{
    const std::optional<QColor> chosen = platform().colorDialog(m_dialogColor);
    // A cancelled dialog changes nothing: no colour, swatch or picture.
    if (!chosen)
        return;
    m_dialogColor = *chosen;
    swatch->setColor(*chosen);
    color = *chosen;
    update();
    // The gradient is drawn again after each single choice, always from both current colours.
    updateGradient();
}

void GradientWindow::chooseFirstColor()
{
    chooseColor(m_firstColor, m_firstColorSwatch);
}

void GradientWindow::chooseLastColor()
{
    chooseColor(m_lastColor, m_lastColorSwatch);
}

void GradientWindow::updateGradient()
{
    WaitCursor wait(platform());
    // The wait cursor lasts only while the gradient is drawn and handed to the view.
    m_gradientView->setPicture(
        Picture::fromImage(drawGradient(m_firstColor.rgb(), m_lastColor.rgb())));
}

void GradientWindow::applyTo(const QString& fileName, int picture)
{
    // Without a chosen colour there is no picture yet: the slot and its file name stay as
    // they are rather than pointing at a file that was never written.
    if (m_gradientView->picture().isEmpty()) {
        platform().showMessage(QStringLiteral(
            "Choose the first and last colors first: there is no gradient to apply yet."));
        return;
    }
    const QImage gradient = m_gradientView->picture().image();
    const QString path = m_label.programDir() + fileName;
    {
        WaitCursor wait(platform());
        // The file is written before the slot is set: if writing throws, setSlot and requestClose
        // never run.
        writeBmpFile(path, gradient); // on failure the slot and this window stay as they are
    }
    // The slot gets the same image that was written, together with its path, so it does not have
    // to be read back from disk.
    m_label.setSlot(LabelModel::Cd, picture, {path, Picture::fromImage(gradient)});
    requestClose();
}

void GradientWindow::apply()
{
    // Outside the CD model the command does nothing and shows no message.
    if (m_label.model() != LabelModel::Cd)
        return;
    // Any current picture other than 1 goes to slot 2 and cd2.bmp.
    if (m_label.currentPicture() == 1)
        applyTo(QStringLiteral("cd1.bmp"), 1);
    else
        applyTo(QStringLiteral("cd2.bmp"), 2);
}

void GradientWindow::closeGradient()
{
    requestClose();
}

} // namespace tessaroo
