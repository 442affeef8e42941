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
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <utility>

namespace tessaroo {

namespace {

// The decorative strip down the right-hand side, under the window buttons.
const QRect dragStrip(582, 1, 31, 495);

} // namespace

MainWindow::MainWindow(Label& label, Windows& windows, Platform& platform, Printer& printer,
                       QWidget* parent)
    : AppWindow(platform, parent, Qt::Window | Qt::FramelessWindowHint), m_label(label),
      m_windows(windows), m_printer(printer)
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
    platform.run([this] { initialize(); });
}

ReportingLineEdit* MainWindow::entryField(Label::Entry entry) const
{
    const std::array<ReportingLineEdit*, size_t(Label::Entry::Count)> fields = {
        m_printedWidthField, m_printedHeightField, m_x1CmField,
        m_y1CmField,         m_x2CmField,          m_y2CmField};
    return fields[size_t(entry)];
}

ReportingLineEdit* MainWindow::pixelsField(Label::Entry position) const
{
    const std::array<ReportingLineEdit*, 4> fields = {m_x1PixelsField, m_y1PixelsField,
                                                      m_x2PixelsField, m_y2PixelsField};
    return fields[size_t(position) - size_t(Label::Entry::X1Cm)];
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

} // namespace

void MainWindow::bindFields()
{
    using Entry = Label::Entry;
    for (int i = 0; i < int(Entry::Count); ++i) {
        const auto entry = Entry(i);
        ReportingLineEdit* edit = entryField(entry);
        edit->QLineEdit::setText(m_label.entry(entry));
        // What is typed or set into the field goes into the label, which runs its rules.
        edit->onChange = [this, entry, edit] { m_label.setEntry(entry, edit->text()); };
    }
    m_label.watchEntries([this](Entry entry) {
        ReportingLineEdit* edit = entryField(entry);
        if (edit->text() != m_label.entry(entry))
            edit->QLineEdit::setText(m_label.entry(entry));
    });
    m_label.watchPositionPixels([this](Entry position) {
        const std::optional<int> pixels = m_label.positionPixels(position);
        pixelsField(position)->QLineEdit::setText(pixels ? QString::number(*pixels) : QString());
    });
    m_label.watchSettings([this] { showSettings(); });
    m_label.tellWith([this](const QString& text) { platform().showMessage(text); });
    m_printedWidthField->onKeyPress = sizeKeyFilter;
    m_printedHeightField->onKeyPress = sizeKeyFilter;
    for (ReportingLineEdit* position : {m_x1CmField, m_y1CmField, m_x2CmField, m_y2CmField})
        position->onKeyPress = positionKeyFilter;

    m_label.watchSlots([this](LabelModel model, int picture) {
        const PictureSlot& slot = m_label.slot(model, picture);
        PictureView* view = slotView(model, picture);
        view->setPicture(slot.picture);
        slotPanel(model, picture)->setCaptionShown(slot.picture.isEmpty());
        // Assistive technology names the slot by what it shows: the caption while it is empty,
        // the file's name once a picture is in it.
        view->setAccessibleName(slot.fileName.isEmpty() ? slotPanel(model, picture)->caption()
                                                        : QFileInfo(slot.fileName).fileName());
    });
}

void MainWindow::showSettings()
{
    if (m_modelList->currentIndex() != int(m_label.model()))
        m_modelList->setCurrentIndex(int(m_label.model()));
    showSlot(m_label.model(), m_label.currentPicture());
    m_statusBar->setPanelText(0, m_label.currentPictureText());
    // The printer's figures, empty while no printer is known.
    const bool known = m_label.printerPage().has_value();
    const PrinterPage setup = m_label.printerPage().value_or(PrinterPage());
    const std::pair<ReportingLineEdit*, int> figures[] = {
        {m_resolutionXField, setup.dpiX},
        {m_resolutionYField, setup.dpiY},
        {m_printableWidthPixelsField, setup.printablePixels.width()},
        {m_printableHeightPixelsField, setup.printablePixels.height()},
        {m_printableWidthMmField, setup.printableMm.width()},
        {m_printableHeightMmField, setup.printableMm.height()}};
    for (const auto& [field, figure] : figures)
        field->QLineEdit::setText(known ? QString::number(figure) : QString());
}

void MainWindow::connectCommands()
{
    const std::pair<FlatButton*, void (MainWindow::*)()> buttons[] = {
        {m_helpButton, &MainWindow::toggleHelp},
        {m_minimizeButton, &MainWindow::minimizeWindow},
        {m_closeButton, &MainWindow::closeProgram},
        {m_splashButton, &MainWindow::showSplash},
        {m_choosePrinterButton, &MainWindow::choosePrinter},
        {m_printButton, &MainWindow::print},
        {m_calibrateButton, &MainWindow::printCalibration},
        {m_saveParametersButton, &MainWindow::saveParameters},
        {m_openParametersButton, &MainWindow::openParameters},
        {m_textEditorButton, &MainWindow::openTextEditor},
        {m_converterButton, &MainWindow::convertJpegToBmp},
        {m_gradientButton, &MainWindow::openGradient},
        {m_previewButton, &MainWindow::openPagePreview},
    };
    for (const auto& [button, command] : buttons)
        connect(button, &QToolButton::clicked, this, guarded(this, command));
    connect(m_picture1Button, &QToolButton::clicked, this,
            [this] { platform().run([this] { showPicture(1); }); });
    connect(m_picture2Button, &QToolButton::clicked, this,
            [this] { platform().run([this] { showPicture(2); }); });
    connect(m_modelList, &QComboBox::activated, this,
            [this](int index) { platform().run([&] { chooseModel(LabelModel(index)); }); });
    connect(m_printerList, &QComboBox::activated, this, guarded(this, &MainWindow::printerChosen));
    m_printerList->onPopup = [this] { refreshPrinters(); };
    // A job that the printer refuses, or that waits for a printer that cannot be reached, is
    // told when the printer learns it, after "Print now" has returned.
    connect(&m_printer, &Printer::jobProblem, this, [this](const QString& message) {
        platform().run([&] { platform().showMessage(message); });
    });
    for (const SlotRow& row : slotTable()) {
        connect(slotView(row.model, row.picture), &PictureView::clicked, this,
                [this, model = row.model, picture = row.picture] {
                    platform().run([&] { loadPicture(model, picture); });
                });
    }
    // The slot shown takes a picture from anywhere in the window, as a click on it does.
    auto* loadShown = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), this);
    connect(loadShown, &QShortcut::activated, this, [this] {
        platform().run([this] { loadPicture(m_label.model(), m_label.currentPicture()); });
    });
}

void MainWindow::initialize()
{
    m_splashPending = true;
    m_helpPanel->hide();
    m_helpHidden = true;
    m_label.setModel(LabelModel::Cd);
    showSettings();
    const ProgramPaths paths = programPaths(QCoreApplication::applicationDirPath());
    m_label.setProgramDir(paths.programDir);
    m_label.setHelpFile(paths.helpFile);
    // The print system may be slow or silent: the window shows at once and says so in the
    // printer list until the printers are known.
    m_lookingForPrinters = true;
    m_printerList->clear();
    m_printerList->setPlaceholderText(kLookingForPrinters);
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
    m_printer.findPrinters([self] {
        if (self)
            self->platform().run([&] { self->printersFound(); });
    });
}

void MainWindow::printersFound()
{
    m_lookingForPrinters = false;
    m_printerList->setPlaceholderText(QString());
    Printer& printer = m_printer;
    const QStringList names = printer.printers();
    m_printerList->clear();
    m_printerList->addItems(names);
    if (names.isEmpty()) {
        platform().showMessage(QStringLiteral("Printers not found!"));
    } else {
        m_printerList->setCurrentIndex(printer.printerIndex());
        platform().run([this] { useCurrentPrinter(); });
    }
    // Files handed over at start waited for the printer: a parameter file's positions are
    // converted for it, and its printed size is not replaced by the printer's answer.
    const QStringList files = std::exchange(m_filesWaitingForPrinters, {});
    if (!files.isEmpty())
        openFiles(files);
}

void MainWindow::refreshPrinters()
{
    if (m_lookingForPrinters) {
        startLookingForPrinters();
        return;
    }
    QPointer<MainWindow> self(this);
    m_printer.findPrinters([self] {
        if (self)
            self->platform().run([&] { self->printersRefreshed(); });
    });
}

void MainWindow::printersRefreshed()
{
    Printer& printer = m_printer;
    const QStringList names = printer.printers();
    QStringList shown;
    for (int i = 0; i < m_printerList->count(); ++i)
        shown << m_printerList->itemText(i);
    const QString before = m_printerList->currentText();
    if (names != shown) {
        m_printerList->clear();
        m_printerList->addItems(names);
    }
    const int index = printer.printerIndex();
    m_printerList->setCurrentIndex(index);
    if (names.value(index) != before)
        useCurrentPrinter();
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
    if (m_splashPending && !m_splashRequested) {
        m_splashRequested = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_splashRequested = false;
                if (!m_splashPending)
                    return;
                m_windows.splashWindow().showSplash();
                m_splashPending = false;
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
    if (m_helpHidden) {
        m_helpPanel->show();
        m_helpPanel->raise();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(
                QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
        readRtf(file.readAll(), *m_helpText->document());
        m_helpHidden = false;
    } else {
        m_helpPanel->hide();
        m_helpHidden = true;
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
