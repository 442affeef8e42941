// SPDX-License-Identifier: GPL-3.0-or-later
// The page preview's printer correction panel.
#include "ui/PrinterCorrectionPanel.h"

#include "model/Label.h"
#include "ui/Platform.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace tessaroo {

QValidator::State CorrectionField::validate(QString& input, int& pos) const
{
    // Changes the caller's text in place, so a typed comma shows as a point and the base
    // validation, under the C locale set in correctionField, sees the decimal point it expects.
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleSpinBox::validate(input, pos);
}

double CorrectionField::valueFromText(const QString& text) const
{
    // The text is const here, so the same replacement works on a copy: "2,5" is read as 2.5.
    QString point = text;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleSpinBox::valueFromText(point);
}

namespace {

CorrectionField* correctionField(QWidget* parent, const char* name, const QString& accessible,
                                 double minimum, double maximum, double value,
                                 const QString& suffix)
{
    // Every field shows two decimals and steps by 0.1. With keyboard tracking off, valueChanged
    // fires when typing is finished rather than at each key, so apply only sees whole numbers.
    auto* field = new CorrectionField(parent);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(accessible);
    // Numbers with a point, as the note writes them; a comma typed becomes one.
    field->setLocale(QLocale::c());
    field->setDecimals(2);
    field->setRange(minimum, maximum);
    field->setSingleStep(0.1);
    field->setValue(value);
    field->setSuffix(suffix);
    field->setKeyboardTracking(false);
    field->setAlignment(Qt::AlignRight);
    return field;
}

} // namespace

PrinterCorrectionPanel::PrinterCorrectionPanel(Label& label, Platform& platform, QWidget* parent)
    : QWidget(parent), m_label(label), m_platform(platform)
{
    setObjectName(QStringLiteral("printerCorrectionPanel"));
    auto* title = new QLabel(QStringLiteral("<b>Printer correction</b>"), this);
    m_printerText = new QLabel(this);
    m_printerText->setObjectName(QStringLiteral("correctionPrinterText"));
    m_printerText->setWordWrap(true);
    // The start values 0 and 100 only hold until showCorrection, at the end of the constructor,
    // puts in the label's correction. The shift fields range over ±kMaxCorrectionMm, and the scale
    // fields from kMinCorrectionScale to kMaxCorrectionScale.
    m_acrossField =
        correctionField(this, "correctionAcrossField", QStringLiteral("Printer correction across"),
                        -kMaxCorrectionMm, kMaxCorrectionMm, 0, QStringLiteral(" mm"));
    m_downField =
        correctionField(this, "correctionDownField", QStringLiteral("Printer correction down"),
                        -kMaxCorrectionMm, kMaxCorrectionMm, 0, QStringLiteral(" mm"));
    m_scaleAcrossField = correctionField(
        this, "correctionScaleAcrossField", QStringLiteral("Printer correction scale across"),
        kMinCorrectionScale, kMaxCorrectionScale, 100, QStringLiteral(" %"));
    m_scaleDownField = correctionField(
        this, "correctionScaleDownField", QStringLiteral("Printer correction scale down"),
        kMinCorrectionScale, kMaxCorrectionScale, 100, QStringLiteral(" %"));
    m_acrossField->setToolTip(QStringLiteral("To the right: where the check page's top-left cross "
                                             "belongs minus where it landed"));
    m_downField->setToolTip(QStringLiteral("Downwards: where the check page's top-left cross "
                                           "belongs minus where it landed"));
    m_scaleAcrossField->setToolTip(
        QStringLiteral("100 × 100 / the length the check page's line across measures"));
    m_scaleDownField->setToolTip(
        QStringLiteral("100 × 100 / the length the check page's line down measures"));
    m_clearButton = new QPushButton(QStringLiteral("No correction"), this);
    m_clearButton->setObjectName(QStringLiteral("correctionClearButton"));
    m_clearButton->setAccessibleName(QStringLiteral("No correction"));
    m_checkPageButton = new QPushButton(QStringLiteral("Print check page"), this);
    m_checkPageButton->setObjectName(QStringLiteral("checkPageButton"));
    m_checkPageButton->setAccessibleName(QStringLiteral("Print check page"));
    m_checkPageButton->setToolTip(QStringLiteral("Crosses near the corners of the printable area "
                                                 "and two 100 mm lines, to measure"));
    auto* hint = new QLabel(QStringLiteral("Print the check page and measure it: type where "
                                           "the top-left cross belongs minus where it landed, "
                                           "and 100 × 100 / each line's length as the scale."),
                            this);
    hint->setObjectName(QStringLiteral("correctionHintText"));
    hint->setWordWrap(true);
    // Shrinks the hint to 85 %: a 13-pixel font becomes qRound(11.05) = 11 pixels, and a 10-point
    // font becomes 8.5 points.
    QFont small = hint->font();
    // The window's fonts are set in pixels or in points, whichever the style gave.
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(1, qRound(small.pixelSize() * 0.85)));
    else
        small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);
    m_noteText = new QLabel(this);
    m_noteText->setObjectName(QStringLiteral("correctionNoteText"));
    m_noteText->setWordWrap(true);

    auto* fields = new QFormLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addRow(QStringLiteral("Across"), m_acrossField);
    fields->addRow(QStringLiteral("Down"), m_downField);
    fields->addRow(QStringLiteral("Scale across"), m_scaleAcrossField);
    fields->addRow(QStringLiteral("Scale down"), m_scaleDownField);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(title);
    all->addWidget(m_printerText);
    all->addWidget(hint);
    all->addLayout(fields);
    all->addWidget(m_noteText);
    all->addWidget(m_clearButton);
    all->addWidget(m_checkPageButton);

    // A number typed counts once it is finished (Enter, or the focus leaving the field); a
    // step of the arrows or the wheel at once.
    for (CorrectionField* field :
         {m_acrossField, m_downField, m_scaleAcrossField, m_scaleDownField})
        connect(field, &QDoubleSpinBox::valueChanged, this, [this] { apply(); });
    // "No correction" goes through clear rather than setting the fields one by one, so the label
    // gets one change instead of four.
    connect(m_clearButton, &QPushButton::clicked, this, [this] { clear(); });
    // The panel prints nothing itself: the click is only passed on as checkPageRequested.
    connect(m_checkPageButton, &QPushButton::clicked, this,
            &PrinterCorrectionPanel::checkPageRequested);

    // The panel may go before the label: a watcher outliving it does nothing.
    QPointer<PrinterCorrectionPanel> self(this);
    // The label calls this watcher when its settings change, so a printer or correction changed
    // elsewhere also refreshes the fields here.
    m_label.watchSettings([self] {
        if (self)
            self->showCorrection();
    });
    showCorrection();
}

void PrinterCorrectionPanel::showCorrection()
{
    // Without a printer page from the label there is no printer to correct: the fields and both
    // buttons are disabled, and the text says so. A correction that is none is shown as the plain
    // "none" note, and "No correction" is enabled only when there is a correction to clear.
    const bool known = m_label.printerPage().has_value();
    m_printerText->setText(known ? QStringLiteral("For %1").arg(m_label.printerName())
                                 : QStringLiteral("No printer yet"));
    const PrinterCorrection& correction = m_label.printerCorrection();
    const struct
    {
        CorrectionField* field;
        double value;
    } shown[] = {{m_acrossField, correction.acrossMm},
                 {m_downField, correction.downMm},
                 {m_scaleAcrossField, correction.scaleAcrossPercent},
                 {m_scaleDownField, correction.scaleDownPercent}};
    for (const auto& [field, value] : shown) {
        // setValue would emit valueChanged and run apply, writing the shown value straight back to
        // the label; blocking the field's signals keeps showing from changing anything.
        const QSignalBlocker quiet(field);
        field->setValue(value);
        field->setEnabled(known);
    }
    m_clearButton->setEnabled(known && !correction.isNone());
    m_checkPageButton->setEnabled(known);
    m_noteText->setText(correction.isNone() ? QStringLiteral("Printer correction: none")
                                            : correctionNote(correction));
}

void PrinterCorrectionPanel::apply()
{
    // All four fields are read together, so one finished field also sends the other three fields'
    // current values.
    PrinterCorrection correction;
    correction.acrossMm = m_acrossField->value();
    correction.downMm = m_downField->value();
    correction.scaleAcrossPercent = m_scaleAcrossField->value();
    correction.scaleDownPercent = m_scaleDownField->value();
    // The message of a refusal takes the focus from the field, which may finish its editing
    // once more: that is the same correction, refused already.
    if (m_applying || correction == m_label.printerCorrection())
        return;
    m_applying = true;
    // Refused (the message shown), the fields go back to the correction in use.
    m_platform.run([&] { m_label.setPrinterCorrection(correction); });
    // run shows an Error from setPrinterCorrection and returns normally, so the flag is cleared
    // and showCorrection puts into the fields whatever correction the label kept, which is the new
    // one if it was accepted.
    m_applying = false;
    showCorrection();
}

void PrinterCorrectionPanel::clear()
{
    // Sets a default-constructed PrinterCorrection through run, as apply does, then refreshes. The
    // field changes that showCorrection makes are blocked, so they do not start apply.
    m_platform.run([&] { m_label.setPrinterCorrection(PrinterCorrection()); });
    showCorrection();
}

} // namespace tessaroo
