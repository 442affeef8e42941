// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a picture of every window of the program into a folder, to look at them as a user
// would: tessaroo_screenshots OUTDIR
#include "harness.h"
#include "ui/CalibrateDialog.h"
#include "ui/GradientWindow.h"
#include "ui/InsertTextWindow.h"
#include "ui/MainWindow.h"
#include "ui/OpenParametersDialog.h"
#include "ui/PagePreviewWindow.h"
#include "ui/PrintWaitWindow.h"
#include "ui/SaveParametersDialog.h"
#include "ui/SplashWindow.h"
#include "ui/TextEditorWindow.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

using namespace tessaroo;
using namespace tessaroo::test;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    // An A4 printer with the unprintable margins of a common inkjet, for the page preview.
    RecordingPrinter::Device printer = examplePrinter();
    printer.caps.printableOffset = QPoint(80, 121);
    printer.caps.paperSize = QSize(4960, 7016);
    test::Harness h({printer});
    // A label in progress: a picture in CD slot 1, text on it, a gradient ready.
    QImage photo(600, 600, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        QLinearGradient sky(0, 0, 0, 600);
        sky.setColorAt(0, QColor(20, 40, 120));
        sky.setColorAt(0.6, QColor(230, 120, 60));
        sky.setColorAt(1, QColor(40, 20, 30));
        p.fillRect(photo.rect(), sky);
        p.setBrush(QColor(255, 220, 120));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(300, 330), 70, 70);
    }
    const QString photoPath = out + QStringLiteral("/sunset.bmp");
    photo.save(photoPath, "BMP");
    h.platform.fileAnswers = {photoPath};
    mainWindow().loadPicture(LabelModel::Cd, 1);
    h.platform.colorAnswers = {QColor(10, 30, 110), QColor(250, 200, 90)};
    gradientWindow().chooseFirstColor();
    gradientWindow().chooseLastColor();
    h.platform.onModal = [&](QWidget& window) {
        if (&window != &textEditorWindow())
            return;
        controls(textEditorWindow()).titleBox->setPlainText(QStringLiteral("Summer 2026"));
        controls(textEditorWindow()).tabsField->setValue(60);
        textEditorWindow().apply();
        textEditorWindow().grab().save(out + QStringLiteral("/editor-with-text.png"));
    };
    mainWindow().openTextEditor();
    h.platform.onModal = nullptr;
    const struct
    {
        QWidget* window;
        const char* name;
    } windows[] = {
        {&mainWindow(), "main"},
        {&calibrateDialog(), "calibrate"},
        {&printWaitWindow(), "printing"},
        {&splashWindow(), "splash"},
        {&saveParametersDialog(), "save"},
        {&openParametersDialog(), "open"},
        {&textEditorWindow(), "editor"},
        {&gradientWindow(), "gradient"},
        {&insertTextWindow(), "inserttext"},
        {&h.windows->pagePreviewWindow(), "preview"},
    };
    for (const auto& w : windows) {
        w.window->show();
        QApplication::processEvents();
        w.window->grab().save(out + QLatin1Char('/') + QLatin1String(w.name) +
                              QStringLiteral(".png"));
        w.window->hide();
    }
    // The preview with the printer's correction typed in its panel: the page as it comes out.
    label().setPrinterCorrection({0.8, -1.2, 100, 100});
    PagePreviewWindow& preview = h.windows->pagePreviewWindow();
    preview.show();
    QApplication::processEvents();
    preview.grab().save(out + QStringLiteral("/preview-correction.png"));
    controls(preview).checkPageChoice->click();
    preview.grab().save(out + QStringLiteral("/preview-checkpage.png"));
    preview.hide();
    return 0;
}
