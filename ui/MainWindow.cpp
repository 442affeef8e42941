// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up, the fields bound to the label, the help panel, the window buttons
// and dragging.
#include "ui/MainWindow.h"

#include "formats/Error.h"
#include "formats/RtfReader.h"
#include "model/ProgramPaths.h"
#include "printing/Printer.h"
#include "ui/Platform.h"
#include "ui/QtPlatform.h"
#include "ui/SplashWindow.h"
#include "ui/Windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace tessaroo {

namespace {

// The decorative strip down the right-hand side, under the window buttons.
const QRect dragStrip(582, 1, 31, 495);

} // namespace

MainWindow::MainWindow(Label& label, Windows& windows, QWidget* parent)
    : AppWindow(parent, Qt::Window | Qt::FramelessWindowHint), m_label(label), m_windows(windows)
{
    setObjectName(QStringLiteral("MainWindow"));
    // The caption is never visible: the window has no title bar; the task bar shows the
    // application title.
    setWindowTitle(QStringLiteral("Tessaroo"));
    setClientSize(613, 496);
    buildLayout();
    bindFields();
    connectCommands();
    acceptFileDrops();
    runHandler([this] { initialize(); });
}

ReportingLineEdit* MainWindow::field(Label::Text text) const
{
    switch (text) {
    case Label::Text::PrintedWidth:
        return printedWidthField;
    case Label::Text::PrintedHeight:
        return printedHeightField;
    case Label::Text::X1Cm:
        return x1CmField;
    case Label::Text::Y1Cm:
        return y1CmField;
    case Label::Text::X2Cm:
        return x2CmField;
    case Label::Text::Y2Cm:
        return y2CmField;
    case Label::Text::X1Pixels:
        return x1PixelsField;
    case Label::Text::Y1Pixels:
        return y1PixelsField;
    case Label::Text::X2Pixels:
        return x2PixelsField;
    case Label::Text::Y2Pixels:
        return y2PixelsField;
    case Label::Text::ResolutionX:
        return resolutionXField;
    case Label::Text::ResolutionY:
        return resolutionYField;
    case Label::Text::PrintableWidthPixels:
        return printableWidthPixelsField;
    case Label::Text::PrintableHeightPixels:
        return printableHeightPixelsField;
    case Label::Text::PrintableWidthMm:
        return printableWidthMmField;
    case Label::Text::PrintableHeightMm:
        return printableHeightMmField;
    case Label::Text::Count:
        break;
    }
    return nullptr;
}

namespace {

// The moment of the first paint on the monotonic clock, for the start-up benchmark, which
// takes the program's ending out of its figure.
void reportFirstPaint()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("first-paint-ns %lld\n",
                static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stdout);
}

// How long an unpainted window waits before it looks for the printers all the same.
constexpr int kUnpaintedSearchDelayMs = 1000;
const QString kLookingForPrinters = QStringLiteral("Looking for printers ...");
const QString kStillLooking =
    QStringLiteral("Still looking for printers ... Try again in a moment.");

// Printed sizes are whole numbers of pixels: only digits and backspace get through.
void sizeKeyFilter(QChar& key)
{
    if (key.unicode() != 8 && !(key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        key = QChar(0);
}

// Positions take digits, backspace and the decimal comma; any other key types a comma.
void positionKeyFilter(QChar& key)
{
    if (key.unicode() != 8 && key != QLatin1Char(',') &&
        !(key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        key = QLatin1Char(',');
}

bool isPosition(Label::Text text)
{
    return text == Label::Text::X1Cm || text == Label::Text::Y1Cm || text == Label::Text::X2Cm ||
           text == Label::Text::Y2Cm;
}

} // namespace

void MainWindow::bindFields()
{
    for (int i = 0; i < int(Label::Text::Count); ++i) {
        const auto text = Label::Text(i);
        ReportingLineEdit* edit = field(text);
        edit->QLineEdit::setText(m_label.text(text));
        // What is typed or set into the field goes into the label.
        edit->onChange = [this, text, edit] { m_label.setText(text, edit->text()); };
    }
    // The field shows the label's text first; then a position's change runs the rules.
    m_label.watchTexts([this](Label::Text text, Label::Change change) {
        ReportingLineEdit* edit = field(text);
        if (edit->text() != m_label.text(text))
            edit->QLineEdit::setText(m_label.text(text));
        if (isPosition(text) && change == Label::Change::Run)
            positionChanged(text);
    });
    printedWidthField->onKeyPress = sizeKeyFilter;
    printedHeightField->onKeyPress = sizeKeyFilter;
    for (ReportingLineEdit* position : {x1CmField, y1CmField, x2CmField, y2CmField})
        position->onKeyPress = positionKeyFilter;

    m_label.watchSlots([this](LabelModel model, int picture) {
        slotView(model, picture)->setPicture(m_label.slot(model, picture).picture);
    });
    connect(modelList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_label.setModel(LabelModel(index));
    });
}

void MainWindow::connectCommands()
{
    const std::pair<FlatButton*, void (MainWindow::*)()> buttons[] = {
        {helpButton, &MainWindow::toggleHelp},
        {minimizeButton, &MainWindow::minimizeWindow},
        {closeButton, &MainWindow::closeProgram},
        {splashButton, &MainWindow::showSplash},
        {picture1Button, &MainWindow::showPicture1},
        {picture2Button, &MainWindow::showPicture2},
        {choosePrinterButton, &MainWindow::choosePrinter},
        {printButton, &MainWindow::print},
        {calibrateButton, &MainWindow::printCalibration},
        {saveParametersButton, &MainWindow::saveParameters},
        {openParametersButton, &MainWindow::openParameters},
        {textEditorButton, &MainWindow::openTextEditor},
        {converterButton, &MainWindow::convertJpegToBmp},
        {gradientButton, &MainWindow::openGradient},
        {previewButton, &MainWindow::openPagePreview},
    };
    for (const auto& [button, command] : buttons)
        connect(button, &QToolButton::clicked, this, guarded(this, command));
    connect(modelList, &QComboBox::activated, this, guarded(this, &MainWindow::modelChosen));
    connect(printerList, &QComboBox::activated, this, guarded(this, &MainWindow::printerChosen));
    printerList->onPopup = [this] { refreshPrinters(); };
    // A job that the printer refuses, or that waits for a printer that cannot be reached, is
    // told when the printer learns it, after "Print now" has returned.
    connect(&platform().printer(), &Printer::jobProblem, this,
            [](const QString& message) { runHandler([&] { platform().showMessage(message); }); });
    for (LabelModel model : {LabelModel::Cd, LabelModel::BoxBack, LabelModel::BoxFront}) {
        for (int picture : {1, 2}) {
            connect(slotView(model, picture), &PictureView::clicked, this,
                    [this, model, picture] { runHandler([&] { loadPicture(model, picture); }); });
        }
    }
}

void MainWindow::initialize()
{
    splashPending = true;
    helpPanel->hide();
    cd2Panel->hide();
    modelList->setCurrentIndex(0);
    helpHidden = true;
    if (m_label.model() == LabelModel::Cd) {
        boxBack1Panel->hide();
        boxBack2Panel->hide();
        setCurrentPicture(1);
        cd2Panel->hide();
        boxFront1Panel->hide();
        boxFront2Panel->hide();
        cd1Panel->show();
    }
    const ProgramPaths paths = programPaths(QCoreApplication::applicationDirPath());
    m_label.setProgramDir(paths.programDir);
    m_label.setHelpFile(paths.helpFile);
    // The print system may be slow or silent: the window shows at once and says so in the
    // printer list until the printers are known.
    m_lookingForPrinters = true;
    printerList->clear();
    printerList->setPlaceholderText(kLookingForPrinters);
    m_searchStarted = false;
    // At start-up the search waits until the window is on the screen (afterFirstPaint): loading
    // the print system's library and connecting to it would otherwise compete with the first
    // paint. A window that is not painted soon, such as one started minimised, starts it anyway.
    if (m_painted)
        startLookingForPrinters();
    else
        QTimer::singleShot(kUnpaintedSearchDelayMs, this, [this] { startLookingForPrinters(); });
}

void MainWindow::afterFirstPaint()
{
    m_painted = true;
    setProgramIcon();
    m_windows.createTheOthers();
    startLookingForPrinters();
}

void MainWindow::startLookingForPrinters()
{
    if (m_searchStarted)
        return;
    m_searchStarted = true;
    QPointer<MainWindow> self(this);
    platform().printer().findPrinters([self] {
        if (self)
            runHandler([&] { self->printersFound(); });
    });
}

void MainWindow::printersFound()
{
    m_lookingForPrinters = false;
    printerList->setPlaceholderText(QString());
    Printer& printer = platform().printer();
    const QStringList names = printer.printers();
    printerList->clear();
    printerList->addItems(names);
    if (names.isEmpty()) {
        platform().showMessage(QStringLiteral("Printers not found!"));
        return;
    }
    printerList->setCurrentIndex(printer.printerIndex());
    showPrinterCapabilities();
    updatePrintedSize();
    convertPositions();
}

void MainWindow::refreshPrinters()
{
    if (m_lookingForPrinters) {
        startLookingForPrinters();
        return;
    }
    QPointer<MainWindow> self(this);
    platform().printer().findPrinters([self] {
        if (self)
            runHandler([&] { self->printersRefreshed(); });
    });
}

void MainWindow::printersRefreshed()
{
    Printer& printer = platform().printer();
    const QStringList names = printer.printers();
    QStringList shown;
    for (int i = 0; i < printerList->count(); ++i)
        shown << printerList->itemText(i);
    const QString before = printerList->currentText();
    if (names != shown) {
        printerList->clear();
        printerList->addItems(names);
    }
    const int index = printer.printerIndex();
    printerList->setCurrentIndex(index);
    if (names.value(index) != before) {
        showPrinterCapabilities();
        updatePrintedSize();
        convertPositions();
    }
}

bool MainWindow::printersKnown()
{
    if (!m_lookingForPrinters)
        return true;
    startLookingForPrinters();
    if (!m_lookingForPrinters)
        return true; // answered at once
    platform().showMessage(kStillLooking);
    return false;
}

void MainWindow::paintEvent(QPaintEvent*)
{
    // The splash window shows as soon as this window is on the screen, over it.
    if (splashPending && !m_splashRequested) {
        m_splashRequested = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_splashRequested = false;
                if (!splashPending)
                    return;
                m_windows.splashWindow().showSplash();
                splashPending = false;
            },
            Qt::QueuedConnection);
    }
    // The windows shown on demand are made, and the printers looked for, once this one is on
    // the screen.
    if (!m_afterFirstPaintRequested) {
        m_afterFirstPaintRequested = true;
        QMetaObject::invokeMethod(
            this, [this] { afterFirstPaint(); }, Qt::QueuedConnection);
    }
    // The start-up benchmark measures launch to first paint, then lets the program end.
    static bool exitAfterFirstPaint = qEnvironmentVariableIsSet("TESSAROO_EXIT_AFTER_FIRST_PAINT");
    if (exitAfterFirstPaint) {
        exitAfterFirstPaint = false;
        reportFirstPaint();
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The decorative strip on the right, below the window buttons: the drag surface.
    QLinearGradient strip(dragStrip.left(), 0, dragStrip.right() + 1, 0);
    strip.setColorAt(0, QColor(40, 40, 90));
    strip.setColorAt(1, QColor(110, 110, 170));
    p.fillRect(dragStrip, strip);
    p.setPen(QColor(200, 200, 230));
    for (int y = 110; y < 490; y += 6)
        p.drawLine(590, y, 605, y);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // The strip on the right is the window's title bar. Presses that the panels, the ruler or
    // the picture area leave unhandled also arrive here; they do nothing.
    if (event->button() != Qt::LeftButton || !dragStrip.contains(event->position().toPoint()))
        return;
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // Without a window manager nobody moves the window: it follows the mouse itself.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragOffset && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_dragOffset);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset.reset();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program; nothing is asked and nothing is saved. The
    // other windows only hide when closed, so the loop is left directly rather than through
    // quit(), which would ask each of them to close.
    event->accept();
    QCoreApplication::exit(0);
}

void MainWindow::toggleHelp()
{
    const QString path = m_label.helpFile();
    if (helpHidden) {
        helpPanel->show();
        helpPanel->raise();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(
                QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        readRtf(file.readAll(), *helpText->document());
        helpHidden = false;
    } else {
        helpPanel->hide();
        helpHidden = true;
    }
}

void MainWindow::minimizeWindow()
{
    showMinimized();
}

void MainWindow::closeProgram()
{
    close();
}

void MainWindow::showSplash()
{
    m_windows.splashWindow().showSplash();
}

} // namespace tessaroo
