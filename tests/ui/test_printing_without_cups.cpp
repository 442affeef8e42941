// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a machine without the CUPS library: it starts, lists the built-in printer and
// prints to it. Run through without-libcups.sh, which hides the library from this process.
#include "RealPrinterRun.h"
#include "printing/CupsLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tessaroo;
using namespace tessaroo::test;

class WithoutCupsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfPrinterAloneAndItPrints();
};

void WithoutCupsTest::initTestCase()
{
    if (qEnvironmentVariable("TESSAROO_LIBCUPS_HIDDEN") != QLatin1String("1"))
        QSKIP("run through without-libcups.sh");
}

void WithoutCupsTest::pdfPrinterAloneAndItPrints()
{
    RealPrinterRun run(RealPrinterRun::Start::ShownAtOnce);
    MainWindow& f = mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // No print system to wait for: the answer is in at once, not after the patience.
    QVERIFY(run.waitForPrinters(QtPrinter::kPatienceMs / 2));
    QVERIFY(!CupsLibrary::get().available());
    QVERIFY(!CupsLibrary::get().problem().isEmpty());
    const QStringList pdfOnly{QString::fromLatin1(QtPrinter::kPdfPrinterName)};
    QCOMPARE(controls(f).printerList->count(), 1);
    QCOMPARE(controls(f).printerList->itemText(0), pdfOnly.first());
    QCOMPARE(controls(f).resolutionXField->text(), QStringLiteral("600"));
    QVERIFY(controls(f).printedWidthField->text().toInt() > 0);

    // Opening the list asks again, with the same answer.
    controls(f).printerList->showPopup();
    QTest::qWait(200);
    controls(f).printerList->hidePopup();
    QCOMPARE(controls(f).printerList->count(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    run.platform.fileAnswers.push_back(pdf);
    controls(f).printButton->click();
    QCOMPARE(run.platform.shown, QStringList());
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(5), QByteArray("%PDF-"));
}

QTEST_MAIN(WithoutCupsTest)
#include "test_printing_without_cups.moc"
