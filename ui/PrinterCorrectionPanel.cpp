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
    input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleSpinBox::validate(input, pos);
}

double CorrectionField::valueFromText(const QString& text) const
{
    QString point = text;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleSpinBox::valueFromText(point);
}

namespace {

CorrectionField* correctionField(QWidget* parent, const char* name, const QString& accessible,
                                 double minimum, double maximum, double value,
                                 const QString& suffix)
{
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
    printerText = new QLabel(this);
    printerText->setObjectName(QStringLiteral("correctionPrinterText"));
    printerText->setWordWrap(true);
    acrossField =
        correctionField(this, "correctionAcrossField", QStringLiteral("Printer correction across"),
                        -kMaxCorrectionMm, kMaxCorrectionMm, 0, QStringLiteral(" mm"));
    downField =
        correctionField(this, "correctionDownField", QStringLiteral("Printer correction down"),
                        -kMaxCorrectionMm, kMaxCorrectionMm, 0, QStringLiteral(" mm"));
    scaleAcrossField = correctionField(
        this, "correctionScaleAcrossField", QStringLiteral("Printer correction scale across"),
        kMinCorrectionScale, kMaxCorrectionScale, 100, QStringLiteral(" %"));
    scaleDownField = correctionField(
        this, "correctionScaleDownField", QStringLiteral("Printer correction scale down"),
        kMinCorrectionScale, kMaxCorrectionScale, 100, QStringLiteral(" %"));
    acrossField->setToolTip(QStringLiteral("To the right: where the check page's top-left cross "
                                           "belongs minus where it landed"));
    downField->setToolTip(QStringLiteral("Downwards: where the check page's top-left cross "
                                         "belongs minus where it landed"));
    scaleAcrossField->setToolTip(
        QStringLiteral("100 × 100 / the length the check page's line across measures"));
    scaleDownField->setToolTip(
        QStringLiteral("100 × 100 / the length the check page's line down measures"));
    clearButton = new QPushButton(QStringLiteral("No correction"), this);
    clearButton->setObjectName(QStringLiteral("correctionClearButton"));
    clearButton->setAccessibleName(QStringLiteral("No correction"));
    checkPageButton = new QPushButton(QStringLiteral("Print check page"), this);
    checkPageButton->setObjectName(QStringLiteral("checkPageButton"));
    checkPageButton->setAccessibleName(QStringLiteral("Print check page"));
    checkPageButton->setToolTip(QStringLiteral("Crosses near the corners of the printable area "
                                               "and two 100 mm lines, to measure"));
    auto* hint = new QLabel(QStringLiteral("Print the check page and measure it: type where "
                                           "the top-left cross belongs minus where it landed, "
                                           "and 100 × 100 / each line's length as the scale."),
                            this);
    hint->setObjectName(QStringLiteral("correctionHintText"));
    hint->setWordWrap(true);
    QFont small = hint->font();
    // The window's fonts are set in pixels or in points, whichever the style gave.
    if (small.pixelSize() > 0)
        small.setPixelSize(std::max(1, qRound(small.pixelSize() * 0.85)));
    else
        small.setPointSizeF(small.pointSizeF() * 0.85);
    hint->setFont(small);
    noteText = new QLabel(this);
    noteText->setObjectName(QStringLiteral("correctionNoteText"));
    noteText->setWordWrap(true);

    auto* fields = new QFormLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addRow(QStringLiteral("Across"), acrossField);
    fields->addRow(QStringLiteral("Down"), downField);
    fields->addRow(QStringLiteral("Scale across"), scaleAcrossField);
    fields->addRow(QStringLiteral("Scale down"), scaleDownField);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(title);
    all->addWidget(printerText);
    all->addWidget(hint);
    all->addLayout(fields);
    all->addWidget(noteText);
    all->addWidget(clearButton);
    all->addWidget(checkPageButton);

    // A number typed counts once it is finished (Enter, or the focus leaving the field); a
    // step of the arrows or the wheel at once.
    for (CorrectionField* field : {acrossField, downField, scaleAcrossField, scaleDownField})
        connect(field, &QDoubleSpinBox::valueChanged, this, [this] { apply(); });
    connect(clearButton, &QPushButton::clicked, this, [this] { clear(); });

    // The panel may go before the label: a watcher outliving it does nothing.
    QPointer<PrinterCorrectionPanel> self(this);
    m_label.watchSettings([self] {
        if (self)
            self->showCorrection();
    });
    showCorrection();
}

void PrinterCorrectionPanel::showCorrection()
{
    const bool known = m_label.printerPage().has_value();
    printerText->setText(known ? QStringLiteral("For %1").arg(m_label.printerName())
                               : QStringLiteral("No printer yet"));
    const PrinterCorrection& correction = m_label.printerCorrection();
    const struct
    {
        CorrectionField* field;
        double value;
    } shown[] = {{acrossField, correction.acrossMm},
                 {downField, correction.downMm},
                 {scaleAcrossField, correction.scaleAcrossPercent},
                 {scaleDownField, correction.scaleDownPercent}};
    for (const auto& [field, value] : shown) {
        const QSignalBlocker quiet(field);
        field->setValue(value);
        field->setEnabled(known);
    }
    clearButton->setEnabled(known && !correction.isNone());
    checkPageButton->setEnabled(known);
    noteText->setText(correction.isNone() ? QStringLiteral("Printer correction: none")
                                          : correctionNote(correction));
}

void PrinterCorrectionPanel::apply()
{
    PrinterCorrection correction;
    correction.acrossMm = acrossField->value();
    correction.downMm = downField->value();
    correction.scaleAcrossPercent = scaleAcrossField->value();
    correction.scaleDownPercent = scaleDownField->value();
    // The message of a refusal takes the focus from the field, which may finish its editing
    // once more: that is the same correction, refused already.
    if (m_applying || correction == m_label.printerCorrection())
        return;
    m_applying = true;
    // Refused (the message shown), the fields go back to the correction in use.
    m_platform.run([&] { m_label.setPrinterCorrection(correction); });
    m_applying = false;
    showCorrection();
}

void PrinterCorrectionPanel::clear()
{
    m_platform.run([&] { m_label.setPrinterCorrection(PrinterCorrection()); });
    showCorrection();
}

} // namespace tessaroo
