// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its layout, start-up, help panel, window buttons and dragging.
#include "app/Unit1.h"

#include "app/Forms.h"
#include "app/ProgramDir.h"
#include "app/RtfReader.h"
#include "app/Unit4.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "platform/Printer.h"
#include "printing/Unit1Printing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

namespace tessaroo {

namespace {

void setTextColors(QWidget* w, const QColor& text)
{
    if (qobject_cast<QComboBox*>(w)) {
        // A style sheet reaches the drop-down button and the list as well as the edit part.
        w->setStyleSheet(QStringLiteral("QComboBox { background: black; color: %1; }"
                                        "QComboBox QAbstractItemView { background: black; "
                                        "color: %1; selection-background-color: #000080; }")
                             .arg(text.name()));
        return;
    }
    if (qobject_cast<QLineEdit*>(w)) {
        // Thin frames leave room for four-digit pixel values in the narrow fields.
        w->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: %1; "
                                        "border: 1px solid #505050; padding: 0px; }")
                             .arg(text.name()));
    }
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}

QImage drawIcon(QSize size, const std::function<void(QPainter&)>& paint)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return img;
}

// The ruler strip: 21 centimetres of an A4 page, marked 0 to 21.
QImage rulerPicture()
{
    QImage img(539, 17, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 225));
    QPainter p(&img);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    p.setFont(font);
    const double step = 500.0 / 21;
    for (int half = 0; half <= 42; ++half) {
        const int x = 8 + int(half * step / 2 + 0.5);
        const bool whole = half % 2 == 0;
        p.setPen(Qt::black);
        p.drawLine(x, 16, x, whole ? 10 : 13);
        if (whole)
            p.drawText(QRect(x - 10, 0, 20, 10), Qt::AlignCenter, QString::number(half / 2));
    }
    p.drawLine(0, 16, 538, 16);
    return img;
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    // The caption is never visible: the window has no title bar; the task bar shows the
    // application title.
    setWindowTitle(QStringLiteral("Tessaroo"));
    setClientSize(613, 496);
    buildLayout();
    installCalibrationFrames(*this);
    runHandler([this] { FormCreate(); });
}

void TForm1::buildLayout()
{
    auto edit = [](QWidget* parent, const char* name, int x, int y, int w, int h,
                   const QColor& color, bool readOnly, const QString& hint = {}) {
        auto* e = place(new TEdit(parent), x, y, w, h);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        e->setToolTip(hint);
        setTextColors(e, color);
        // The narrow fields hold up to four digits: a face with narrow figures fits them.
        QFont figures(QStringLiteral("Liberation Sans"));
        figures.setPixelSize(11);
        e->setFont(figures);
        return e;
    };
    auto button = [](QWidget* parent, const char* name, int x, int y, int w, int h,
                     const QString& hint, const char* glyph) {
        auto* b = place(new TSpeedButton(parent), x, y, w, h);
        b->setObjectName(QLatin1String(name));
        b->setHint(hint);
        b->setGlyph(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(glyph)));
        const int side = std::min(w, h);
        b->setIconSize(QSize(side - (side < 30 ? 6 : 14), side - (side < 30 ? 6 : 14)));
        return b;
    };
    auto panel = [](QWidget* parent, const char* name, int x, int y, int w, int h,
                    const QString& caption = {}) {
        auto* p = place(new TPanel(parent), x, y, w, h);
        p->setObjectName(QLatin1String(name));
        p->setCaption(caption);
        return p;
    };
    const QColor yellow(Qt::yellow), aqua(0, 255, 255), white(Qt::white);

    barre = panel(this, "barre", 0, 0, 65, 496);
    SpeedButton3 =
        button(barre, "SpeedButton3", 7, 18, 51, 50, QStringLiteral("Open as ..."), "open");
    SpeedButton8 =
        button(barre, "SpeedButton8", 7, 68, 51, 49, QStringLiteral("Save as ..."), "save");
    SpeedButton4 = button(barre, "SpeedButton4", 7, 129, 51, 50, QStringLiteral("Resolution / DPI"),
                          "resolution");
    SpeedButton2 =
        button(barre, "SpeedButton2", 7, 179, 51, 50, QStringLiteral("Print now"), "print");
    SpeedButton1 = button(
        barre, "SpeedButton1", 6, 241, 52, 49,
        QStringLiteral("Calibrate pictures on your printer ( print form only not pictures ...)"),
        "calibrate");
    SpeedButton12 = button(barre, "SpeedButton12", 8, 302, 50, 50,
                           QStringLiteral("Converter : JPG to BMP ..."), "converter");
    SpeedButton14 =
        button(barre, "SpeedButton14", 6, 365, 52, 48, QStringLiteral("Gradient ..."), "gradient");
    SpeedButton13 = button(barre, "SpeedButton13", 7, 426, 51, 50, QString(), "info");

    Panel1 = panel(this, "Panel1", 582, 1, 32, 96);
    SpeedButton6 = button(Panel1, "SpeedButton6", 3, 3, 25, 25, QStringLiteral("Reduce"), "reduce");
    SpeedButton5 = button(Panel1, "SpeedButton5", 3, 35, 25, 25, QStringLiteral("Help"), "help");
    SpeedButton7 = button(Panel1, "SpeedButton7", 3, 67, 25, 25, QStringLiteral("Close"), "close");

    Panel21 = panel(this, "Panel21", 63, -1, 519, 498);
    Panel2 = panel(Panel21, "Panel2", 1, 1, 517, 135);
    Panel9 = panel(Panel2, "Panel9", 8, 5, 113, 17, QStringLiteral("Put text on picture"));
    SpeedButton11 = button(Panel2, "SpeedButton11", 38, 25, 52, 50, QStringLiteral("Text Editor"),
                           "texteditor");
    Panel6 = panel(Panel2, "Panel6", 8, 81, 113, 17, QStringLiteral("Stretch pictures"));
    Edit9 = edit(Panel2, "Edit9", 20, 102, 37, 21, yellow, false,
                 QStringLiteral("Stretch pictures / X / Pixels"));
    Edit16 = edit(Panel2, "Edit16", 72, 102, 37, 21, yellow, false,
                  QStringLiteral("Stretch pictures / Y / Pixels"));
    Panel3 = panel(Panel2, "Panel3", 128, 5, 262, 17,
                   QStringLiteral("Picture N°1") + QString(22, QLatin1Char(' ')) +
                       QStringLiteral("Picture N°2 "));
    const QString cm = QStringLiteral("Cm");
    Edit3 = edit(Panel2, "Edit3", 161, 52, 31, 21, yellow, false, cm);
    Edit1 = edit(Panel2, "Edit1", 213, 52, 31, 21, aqua, true);
    Edit4 = edit(Panel2, "Edit4", 161, 96, 31, 21, yellow, false, cm);
    Edit2 = edit(Panel2, "Edit2", 213, 96, 31, 21, aqua, true);
    Edit5 = edit(Panel2, "Edit5", 298, 52, 30, 21, yellow, false, cm);
    Edit7 = edit(Panel2, "Edit7", 351, 52, 30, 21, aqua, true);
    Edit6 = edit(Panel2, "Edit6", 298, 96, 30, 21, yellow, false, cm);
    Edit8 = edit(Panel2, "Edit8", 351, 96, 30, 21, aqua, true);
    Edit3->QLineEdit::setText(QStringLiteral("4"));
    Edit4->QLineEdit::setText(QStringLiteral("1"));
    Edit5->QLineEdit::setText(QStringLiteral("4"));
    Edit6->QLineEdit::setText(QStringLiteral("14"));
    struct Unit
    {
        const char* name;
        int x, y;
        const char* text;
    };
    const Unit units[] = {{"Label5", 163, 36, "Cm"},     {"Label6", 163, 80, "Cm"},
                          {"Label7", 300, 36, "Cm"},     {"Label8", 300, 80, "Cm"},
                          {"Label1", 213, 36, "Pixels"}, {"Label2", 213, 80, "Pixels"},
                          {"Label3", 351, 36, "Pixels"}, {"Label4", 351, 80, "Pixels"}};
    for (const Unit& u : units) {
        auto* l = place(new QLabel(QLatin1String(u.text), Panel2), u.x, u.y, 40, 14);
        l->setObjectName(QLatin1String(u.name));
    }
    const struct
    {
        const char* name;
        int x, y;
        const char* letter;
    } axes[] = {{"Image21", 140, 54, "X"},
                {"Image23", 140, 98, "Y"},
                {"Image14", 277, 54, "X"},
                {"Image17", 277, 98, "Y"}};
    for (const auto& a : axes) {
        auto* l = place(new QLabel(QLatin1String(a.letter), Panel2), a.x, a.y, 16, 16);
        l->setObjectName(QLatin1String(a.name));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("background:#202060;color:white;font-weight:bold;"));
    }
    ComboBox1 = place(new QComboBox(Panel2), 399, 8, 105, 21);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItem(QStringLiteral("Format A4"));
    ComboBox1->setEnabled(false);
    setTextColors(ComboBox1, white);
    Edit14 = edit(Panel2, "Edit14", 399, 32, 49, 21, aqua, true, QStringLiteral("A4"));
    Edit15 = edit(Panel2, "Edit15", 455, 32, 49, 21, aqua, true, QStringLiteral("A4"));
    Edit11 = edit(Panel2, "Edit11", 399, 56, 49, 21, aqua, true, QStringLiteral("DPI"));
    Edit10 = edit(Panel2, "Edit10", 455, 56, 49, 21, aqua, true, QStringLiteral("DPI"));
    Edit12 = edit(Panel2, "Edit12", 0, 0, 10, 10, aqua, true, QStringLiteral("pixel / X"));
    Edit13 = edit(Panel2, "Edit13", 0, 0, 10, 10, aqua, true, QStringLiteral("pixel / Y"));
    Edit12->hide();
    Edit13->hide();
    ComboBox2 = place(new QComboBox(Panel2), 399, 80, 105, 21);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(
        {QStringLiteral("CD"), QStringLiteral("CD BOX - BACK"), QStringLiteral("CD BOX - FRONT")});
    setTextColors(ComboBox2, white);
    ComboBox3 = place(new QComboBox(Panel2), 400, 106, 105, 21);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    setTextColors(ComboBox3, white);

    Panel7 = panel(Panel21, "Panel7", 1, 136, 517, 20);
    Image2 = place(new TImage(Panel7), 1, 1, 539, 17);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setCursor(Qt::ArrowCursor);
    Image2->setPicture(Picture::fromImage(rulerPicture()));

    SS = panel(Panel21, "SS", 1, 156, 515, 340);
    SS->setColor(Qt::white);
    SS->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    struct Slot
    {
        TPanel** panel;
        const char* panelName;
        int x, y, w, h;
        const char* caption;
        TImage** image;
        const char* imageName;
        int ix, iy, iw, ih;
    };
    const Slot slotTable[] = {
        {&Panel4, "Panel4", 125, 28, 265, 265, "CD 1 - click here to load a picture !", &Image1,
         "Image1", 2, 2, 261, 261},
        {&Panel5, "Panel5", 125, 28, 265, 265, "CD 2 - click here to load a picture !", &Image6,
         "Image6", 2, 2, 261, 261},
        {&Panel11, "Panel11", 56, 8, 392, 305, "CD BOX - BACK 1 - click here to load a picture !",
         &Image7, "Image7", 2, 2, 388, 301},
        {&Panel12, "Panel12", 56, 8, 392, 305, "CD BOX - BACK 2 - click here to load a picture !",
         &Image8, "Image8", 2, 2, 388, 301},
        {&Panel15, "Panel15", 123, 24, 267, 264,
         "CD BOX - FRONT 1 - click here to load a picture !", &Image9, "Image9", 2, 2, 263, 260},
        {&Panel17, "Panel17", 123, 24, 267, 264,
         "CD BOX - FRONT 2 - click here to load a picture !", &Image11, "Image11", 10, 26, 263,
         260},
    };
    for (const Slot& s : slotTable) {
        *s.panel = panel(SS, s.panelName, s.x, s.y, s.w, s.h, QString::fromUtf8(s.caption));
        (*s.panel)->setBevels(TPanel::Bevel::Lowered, TPanel::Bevel::Raised);
        *s.image = place(new TImage(*s.panel), s.ix, s.iy, s.iw, s.ih);
        (*s.image)->setObjectName(QLatin1String(s.imageName));
    }
    SpeedButton9 = button(SS, "SpeedButton9", 495, 1, 20, 158, QString(), "up");
    SpeedButton10 = button(SS, "SpeedButton10", 495, 158, 20, 161, QString(), "down");
    SpeedButton9->setIconSize(QSize(16, 16));
    SpeedButton10->setIconSize(QSize(16, 16));
    StatusBar1 = place(new TStatusBar(SS), 1, 318, 513, 21);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanels({100, 100});
    StatusBar1->setPanelText(1, QStringLiteral("Tessaroo Version 4.0 B"));
    StatusBar1->onPaint = [this](QPainter& p) { Timer2Timer(p); };
    Panel18 = panel(SS, "Panel18", 1, 1, 494, 320);
    RichEdit1 = new QTextEdit(Panel18);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(Panel18->rect());
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Panel18->hide();
    // Holders of the calibration frames, never shown.
    Panel8 = panel(SS, "Panel8", 0, 0, 10, 10);
    Panel10 = panel(SS, "Panel10", 0, 0, 10, 10);
    Panel16 = panel(SS, "Panel16", 0, 0, 10, 10);
    Image3 = new TImage(Panel8);
    Image5 = new TImage(Panel10);
    Image10 = new TImage(Panel16);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image5->setObjectName(QStringLiteral("Image5"));
    Image10->setObjectName(QStringLiteral("Image10"));
    Panel8->hide();
    Panel10->hide();
    Panel16->hide();

    TEdit** names[] = {&Edit17, &Edit18, &Edit19, &Edit20, &Edit21, &Edit22};
    for (int i = 0; i < 6; ++i) {
        *names[i] = new TEdit(this);
        (*names[i])->setObjectName(QStringLiteral("Edit%1").arg(17 + i));
        (*names[i])->hide();
    }

    Image19 = drawIcon(QSize(15, 14), [](QPainter& p) {
        const QColor colors[] = {Qt::red, Qt::yellow, Qt::green, Qt::blue};
        p.setPen(Qt::black);
        p.setBrush(QColor(230, 200, 150));
        p.drawEllipse(QRectF(0.5, 0.5, 14, 13));
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors[i]);
            p.drawEllipse(QRectF(2.5 + (i % 2) * 5, 2.5 + (i / 2) * 4.5, 3.5, 3.5));
        }
    });
    Image20 = drawIcon(QSize(14, 13), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 80, 200));
        p.drawEllipse(QRectF(0, 0, 13, 13));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7, QFont::Bold));
        p.drawText(QRectF(0, 0, 13, 13), Qt::AlignCenter, QStringLiteral("i"));
    });

    connect(SpeedButton5, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton5Click));
    connect(SpeedButton6, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton6Click));
    connect(SpeedButton7, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton7Click));
    connect(SpeedButton13, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton13Click));
    connect(SpeedButton9, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton9Click));
    connect(SpeedButton10, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton10Click));
    connect(ComboBox2, &QComboBox::activated, this, guarded(this, &TForm1::ComboBox2Click));
    connect(ComboBox3, &QComboBox::activated, this, guarded(this, &TForm1::ComboBox3Change));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton4Click));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton2Click));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton1Click));
    connect(SpeedButton8, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton8Click));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton3Click));
    connect(SpeedButton11, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton11Click));
    connect(SpeedButton12, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton12Click));
    connect(SpeedButton14, &QToolButton::clicked, this, guarded(this, &TForm1::SpeedButton14Click));
    connect(Image1, &TImage::clicked, this, guarded(this, &TForm1::Image1Click));
    connect(Image6, &TImage::clicked, this, guarded(this, &TForm1::Image6Click));
    connect(Image7, &TImage::clicked, this, guarded(this, &TForm1::Image7Click));
    connect(Image8, &TImage::clicked, this, guarded(this, &TForm1::Image8Click));
    connect(Image9, &TImage::clicked, this, guarded(this, &TForm1::Image9Click));
    connect(Image11, &TImage::clicked, this, guarded(this, &TForm1::Image11Click));

    Edit9->onKeyPress = [this](QChar& c) { Edit9KeyPress(c); };
    Edit16->onKeyPress = [this](QChar& c) { Edit16KeyPress(c); };
    Edit3->onKeyPress = [this](QChar& c) { Edit3KeyPress(c); };
    Edit4->onKeyPress = [this](QChar& c) { Edit4KeyPress(c); };
    Edit5->onKeyPress = [this](QChar& c) { Edit5KeyPress(c); };
    Edit6->onKeyPress = [this](QChar& c) { Edit6KeyPress(c); };
    Edit3->onChange = [this] { Edit3Change(); };
    Edit4->onChange = [this] { Edit4Change(); };
    Edit5->onChange = [this] { Edit5Change(); };
    Edit6->onChange = [this] { Edit6Change(); };
}

void TForm1::FormCreate()
{
    SplashPending = true;
    Panel18->hide();
    Panel5->hide();
    ComboBox2->setCurrentIndex(0);
    HelpClosed = true;
    if (ComboBox2->currentText() == QLatin1String("CD")) {
        Panel11->hide();
        Panel12->hide();
        StatusBar1->setPanelText(0, QStringLiteral("Image 1"));
        Panel5->hide();
        Panel15->hide();
        Panel17->hide();
        Panel4->show();
    }
    const ProgramPaths paths = programPaths(QCoreApplication::applicationDirPath());
    ProgramDir = paths.programDir;
    HelpFile = paths.helpFile;
    Printer& printer = platform().printer();
    const QStringList names = printer.printers();
    ComboBox3->clear();
    ComboBox3->addItems(names);
    if (names.isEmpty()) {
        platform().showMessage(QStringLiteral("Printers not found!"));
        return;
    }
    ComboBox3->setCurrentIndex(printer.printerIndex());
    readDeviceCaps();
    Txy();
    reset_reso();
}

void TForm1::paintEvent(QPaintEvent*)
{
    if (SplashPending && Form4)
        Form4->showSplash();
    if (Form4)
        SplashPending = false;
    // The start-up benchmark measures launch to first paint, then lets the program end.
    static const bool exitAfterFirstPaint =
        qEnvironmentVariableIsSet("TESSAROO_EXIT_AFTER_FIRST_PAINT");
    if (exitAfterFirstPaint)
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The decorative strip on the right, below the window buttons: the drag surface.
    QLinearGradient strip(582, 0, 613, 0);
    strip.setColorAt(0, QColor(40, 40, 90));
    strip.setColorAt(1, QColor(110, 110, 170));
    p.fillRect(QRect(582, 1, 31, 581), strip);
    p.setPen(QColor(200, 200, 230));
    for (int y = 110; y < 490; y += 6)
        p.drawLine(590, y, 605, y);
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    // A press on the window's own uncovered surface moves the window, as a title bar would.
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program; nothing is asked and nothing is saved. The
    // other windows only hide when closed, so the loop is left directly rather than through
    // quit(), which would ask each of them to close.
    event->accept();
    QCoreApplication::exit(0);
}

void TForm1::Timer2Timer(QPainter& statusBar)
{
    statusBar.drawImage(QPoint(10, 4), Image19);
    statusBar.drawImage(QPoint(225, 5), Image20);
}

void TForm1::SpeedButton5Click()
{
    const QString path = HelpFile;
    if (HelpClosed) {
        Panel18->show();
        Panel18->raise();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(
                QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        readRtf(file.readAll(), *RichEdit1->document());
        HelpClosed = false;
    } else {
        Panel18->hide();
        HelpClosed = true;
    }
}

void TForm1::SpeedButton6Click()
{
    showMinimized();
}

void TForm1::SpeedButton7Click()
{
    close();
}

void TForm1::SpeedButton13Click()
{
    if (Form4)
        Form4->showSplash();
}

} // namespace tessaroo
