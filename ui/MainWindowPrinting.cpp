// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's print and calibration commands.
#include "printing/Unit1Printing.h"

#include "app/Forms.h"
#include "app/Unit1.h"
#include "geometry/LabelGeometry.h"
#include "geometry/NumberText.h"
#include "platform/Platform.h"
#include "platform/Printer.h"
#include "printing/CalibrationFrame.h"
#include "printing/JpegName.h"
#include "printing/PrintBitmap.h"
#include "printing/Unit2.h"
#include "printing/Unit3.h"

namespace tessaroo {

namespace {

const QString kJobTitle = QStringLiteral("Tessaroo");

// Runs the steps of a job. An error on the way (a position that is no whole number, a
// picture that cannot be drawn, a printer that refuses the job) drops the open job, so that
// nothing half-drawn reaches the printer and the printer is free for the next job, and goes
// on to the error report.
template <class Steps> void runJob(Printer& printer, Steps&& steps)
{
    try {
        steps();
    } catch (...) {
        if (printer.printing())
            printer.abortDoc();
        throw;
    }
}

} // namespace

void installCalibrationFrames(TForm1& form)
{
    const Picture frame = Picture::fromImage(calibrationFrame());
    form.Image3->setPicture(frame);
    form.Image5->setPicture(frame);
    form.Image10->setPicture(frame);
}

void TForm1::SpeedButton2Click()
{
    Form3->centerOnScreen();
    Form3->show();
    Form3->repaint();
    Printer& printer = platform().printer();
    try {
        PrintWidth = integerFromText(Edit9->text());
        PrintHeight = integerFromText(Edit16->text());
        printer.setTitle(kJobTitle);
        platform().processMessages();
        for (const QString& model : {kModelCd, kModelBoxBack, kModelBoxFront}) {
            if (ComboBox2->currentText() != model)
                continue;
            const QString name1 = slotFileName(model, 1)->text();
            const QString name2 = slotFileName(model, 2)->text();
            const PrintRect size{0, 0, PrintWidth, PrintHeight};
            runJob(printer, [&] {
                printer.beginDoc();
                PrintLeft = integerFromText(Edit1->text());
                PrintTop = integerFromText(Edit2->text());
                if (!name1.isEmpty() && !isJpegFileName(name1))
                    PrintBitmap(printer.canvas(), size, slotImage(model, 1)->picture());
                PrintLeft = integerFromText(Edit7->text());
                PrintTop = integerFromText(Edit8->text());
                if (!name2.isEmpty() && !isJpegFileName(name2))
                    PrintBitmap(printer.canvas(), size, slotImage(model, 2)->picture());
                printer.endDoc();
            });
            if (isJpegFileName(name1) || isJpegFileName(name2))
                platform().showMessage(
                    QStringLiteral("Print only [BITMAP] files ... Convert pictures"));
        }
    } catch (...) {
        // The wait window goes at once: its timer would hide it only behind the error report.
        Form3->hide();
        throw;
    }
}

void TForm1::SpeedButton1Click()
{
    PrintWidth = integerFromText(Edit9->text());
    PrintHeight = integerFromText(Edit16->text());
    Form2->ShowModal();
    Printer& printer = platform().printer();
    printer.setTitle(kJobTitle);
    platform().processMessages();
    const TImage* frames[] = {Image3, Image5, Image10};
    const QString models[] = {kModelCd, kModelBoxBack, kModelBoxFront};
    for (int i = 0; i < 3; ++i) {
        if (ComboBox2->currentText() != models[i] || !CalibrationConfirmed)
            continue;
        const Picture& frame = frames[i]->picture();
        runJob(printer, [&] {
            printer.beginDoc();
            int x = integerFromText(Edit1->text());
            int y = integerFromText(Edit2->text());
            printer.canvas().stretchDraw(QRect(x, y, PrintWidth, PrintHeight), frame);
            x = integerFromText(Edit7->text());
            y = integerFromText(Edit8->text());
            printer.canvas().stretchDraw(QRect(x, y, PrintWidth, PrintHeight), frame);
            printer.endDoc();
        });
    }
}

} // namespace tessaroo
