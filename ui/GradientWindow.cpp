// SPDX-License-Identifier: GPL-3.0-or-later
// The gradient window.
#include "tools/Unit9.h"

#include "app/Forms.h"
#include "app/Unit1.h"
#include "geometry/LabelGeometry.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "tools/Gradient.h"

#include <QPainter>
#include <QStyle>

namespace tessaroo {

namespace {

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
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRect(2 + (i % 2) * 6, 2 + (i / 2) * 6, 6, 6), colors[i]);
        p.setPen(Qt::black);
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
    auto* bevel = place(new QFrame(parent), left, 4, 2, 30);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

} // namespace

Tdegrader::Tdegrader(QWidget* parent)
    : TForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Tdegrader"));
    setWindowTitle(QStringLiteral("Vorivadad V1.1"));
    setClientSize(463, 519);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Panel2 = place(new TPanel(this), 0, 0, 463, 38);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto swatch = [this](const char* name, int left) {
        auto* panel = place(new TPanel(Panel2), left, 9, 20, 20);
        panel->setObjectName(QLatin1String(name));
        panel->setBevels(TPanel::Bevel::Lowered, TPanel::Bevel::None);
        return panel;
    };
    auto button = [this](const char* name, int left, int width, const QString& caption,
                         const QString& hint, const QIcon& icon) {
        auto* b = place(new TSpeedButton(Panel2), left, 4, width, 30);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setHint(hint);
        b->setIcon(icon);
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                : Qt::ToolButtonTextBesideIcon);
        return b;
    };
    const QString chooseColor = QStringLiteral("Choose color");
    Panel3 = swatch("Panel3", 6);
    SpeedButton1 = button("SpeedButton1", 28, 92, QStringLiteral("First Color"), chooseColor,
                          colorSquareIcon());
    Panel4 = swatch("Panel4", 126);
    SpeedButton2 = button("SpeedButton2", 148, 92, QStringLiteral("Last Color"), chooseColor,
                          colorSquareIcon());
    Bevel1 = separator(Panel2, "Bevel1", 246);
    SpeedButton4 = button("SpeedButton4", 254, 32, QString(), QStringLiteral("Apply now ..."),
                          style()->standardIcon(QStyle::SP_BrowserReload));
    Bevel2 = separator(Panel2, "Bevel2", 292);
    SpeedButton5 = button("SpeedButton5", 300, 32, QString(), QStringLiteral("Close"), closeIcon());

    Image1 = place(new TImage(this), 7, 44, kGradientSize, kGradientSize);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::ArrowCursor);

    StatusBar1 = place(new TStatusBar(this), 0, 519 - 19, 463, 19);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanels({128, 50});
    StatusBar1->setPanelText(0, QStringLiteral("Picture size : 450*450"));
    StatusBar1->setPanelText(1, QStringLiteral("Linear Gradient"));

    const std::pair<TSpeedButton*, void (Tdegrader::*)()> handlers[] = {
        {SpeedButton1, &Tdegrader::SpeedButton1Click},
        {SpeedButton2, &Tdegrader::SpeedButton2Click},
        {SpeedButton4, &Tdegrader::SpeedButton4Click},
        {SpeedButton5, &Tdegrader::SpeedButton5Click}};
    for (const auto& [button, handler] : handlers)
        connect(button, &QToolButton::clicked, this, guarded(this, handler));
    runHandler([this] { FormCreate(); });
}

void Tdegrader::FormCreate()
{
    FirstColor = Qt::white;
    LastColor = Qt::white;
}

void Tdegrader::chooseColor(QColor& color, TPanel* swatch)
{
    const std::optional<QColor> chosen = platform().colorDialog(ColorDialog1Color);
    if (!chosen)
        return;
    ColorDialog1Color = *chosen;
    swatch->setColor(*chosen);
    color = *chosen;
    update();
    degradeur();
}

void Tdegrader::SpeedButton1Click()
{
    chooseColor(FirstColor, Panel3);
}

void Tdegrader::SpeedButton2Click()
{
    chooseColor(LastColor, Panel4);
}

void Tdegrader::degradeur()
{
    Image1->setPicture(Picture::fromImage(makeGradient(FirstColor.rgb(), LastColor.rgb())));
}

void Tdegrader::applyTo(const QString& fileName, TImage* slot, TEdit* slotFileName)
{
    // Without a chosen colour there is no picture yet: the slot and its file name stay as
    // they are rather than pointing at a file that was never written.
    if (Image1->picture().isEmpty()) {
        platform().showMessage(QStringLiteral(
            "Choose the first and last colors first: there is no gradient to apply yet."));
        return;
    }
    const QImage picture = Image1->picture().image();
    const QString path = Form1->ProgramDir + fileName;
    writeBmpFile(path, picture); // on failure the slot and this window stay as they are
    slotFileName->setText(path);
    slot->setPicture(Picture::fromImage(picture));
    Close();
}

void Tdegrader::SpeedButton4Click()
{
    TForm1& main = *Form1;
    const QString model = main.ComboBox2->currentText();
    const QString current = main.StatusBar1->panelText(0);
    if (model == kModelCd && current == QLatin1String("Image 1"))
        applyTo(QStringLiteral("cd1.bmp"), main.Image1, main.Edit17);
    if (model == kModelCd && current == QLatin1String("Image 2"))
        applyTo(QStringLiteral("cd2.bmp"), main.Image6, main.Edit18);
}

void Tdegrader::SpeedButton5Click()
{
    Close();
}

} // namespace tessaroo
