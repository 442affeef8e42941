// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's label geometry: the printer's capabilities, the printed picture size and
// the positions typed in centimetres, converted into printer pixels.
#include "app/Unit1.h"

#include "app/Forms.h"
#include "geometry/LabelGeometry.h"
#include "geometry/NumberText.h"
#include "platform/Platform.h"
#include "platform/Printer.h"

namespace tessaroo {

void TForm1::readDeviceCaps()
{
    const DeviceCaps caps = platform().printer().deviceCaps();
    Edit10->setText(QString::number(caps.logPixelsX));
    Edit11->setText(QString::number(caps.logPixelsY));
    Edit12->setText(QString::number(caps.horzRes));
    Edit13->setText(QString::number(caps.vertRes));
    Edit14->setText(QString::number(caps.horzSize));
    Edit15->setText(QString::number(caps.vertSize));
}

void TForm1::Txy()
{
    const QString model = ComboBox2->currentText();
    const QString names[] = {kModelCd, kModelBoxBack, kModelBoxFront};
    for (const QString& name : names) {
        if (model != name)
            continue;
        const PhysicalSize size = modelSize(*labelModelFromText(name));
        // Each axis is written as soon as it is computed: an error on the height leaves the
        // new width in place.
        StretchX = printedPixels(numberFromText(Edit12->text()), numberFromText(Edit14->text()),
                                 size.widthCm);
        Edit9->setText(QString::number(int(StretchX)));
        StretchY = printedPixels(numberFromText(Edit13->text()), numberFromText(Edit15->text()),
                                 size.heightCm);
        Edit16->setText(QString::number(int(StretchY)));
    }
}

void TForm1::reset_reso()
{
    // Validation: a point or a letter is refused with one message per field; setting "0"
    // runs that field's change handling, and with it a whole nested run, at once.
    TEdit* positions[] = {Edit3, Edit4, Edit5, Edit6};
    for (TEdit* field : positions) {
        const QString text = field->text().toLower();
        bool refused = false;
        for (QChar c : text) {
            if (c == QLatin1Char('.') || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
                refused = true;
                break;
            }
        }
        if (refused) {
            platform().showMessage(QStringLiteral("It is necessary to put a comma, not a point !"));
            field->setText(QStringLiteral("0"));
        }
    }
    PixelsPerCmX = pixelsPerCmX(numberFromText(Edit12->text()));
    PixelsPerCmY = pixelsPerCmY(numberFromText(Edit13->text()));
    struct Pair
    {
        TEdit* position;
        TEdit* pixels;
        double factor;
    };
    const Pair pairs[] = {{Edit3, Edit1, PixelsPerCmX},
                          {Edit4, Edit2, PixelsPerCmY},
                          {Edit5, Edit7, PixelsPerCmX},
                          {Edit6, Edit8, PixelsPerCmY}};
    for (const Pair& pair : pairs) {
        const QString text = pair.position->text();
        if (text.isEmpty() || text == QLatin1String("-"))
            continue;
        pair.pixels->setText(QString::number(positionPixels(pair.factor, numberFromText(text))));
    }
}

void TForm1::ComboBox3Change()
{
    platform().printer().setPrinterIndex(ComboBox3->currentIndex());
    readDeviceCaps();
    Txy();
    reset_reso();
}

void TForm1::SpeedButton4Click()
{
    if (platform().printDialog())
        FormCreate();
}

namespace {

void sizeKeyFilter(QChar& key)
{
    if (key.unicode() != 8 && !(key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        key = QChar(0);
}

void positionKeyFilter(QChar& key)
{
    if (key.unicode() != 8 && key != QLatin1Char(',') &&
        !(key >= QLatin1Char('0') && key <= QLatin1Char('9')))
        key = QLatin1Char(',');
}

} // namespace

void TForm1::Edit9KeyPress(QChar& key)
{
    sizeKeyFilter(key);
}

void TForm1::Edit16KeyPress(QChar& key)
{
    sizeKeyFilter(key);
}

void TForm1::Edit3KeyPress(QChar& key)
{
    positionKeyFilter(key);
}

void TForm1::Edit4KeyPress(QChar& key)
{
    positionKeyFilter(key);
}

void TForm1::Edit5KeyPress(QChar& key)
{
    positionKeyFilter(key);
}

void TForm1::Edit6KeyPress(QChar& key)
{
    positionKeyFilter(key);
}

void TForm1::commaRule(TEdit* field)
{
    // A second comma empties the whole field; clearing is itself a change, whose own run
    // (over the empty text) converts the other fields.
    int commas = 0;
    const QString text = field->text();
    for (QChar c : text) {
        if (c == QLatin1Char(',') && ++commas == 2) {
            field->setText(QString());
            break;
        }
    }
    reset_reso();
}

void TForm1::Edit3Change()
{
    commaRule(Edit3);
}

void TForm1::Edit4Change()
{
    commaRule(Edit4);
}

void TForm1::Edit5Change()
{
    commaRule(Edit5);
}

void TForm1::Edit6Change()
{
    commaRule(Edit6);
}

} // namespace tessaroo
