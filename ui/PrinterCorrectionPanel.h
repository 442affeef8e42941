// SPDX-License-Identifier: GPL-3.0-or-later
// The page preview's panel for the current printer's correction: how far its pages are moved
// and how much they are scaled, typed from what the check page measured.
#pragma once

#include <QDoubleSpinBox>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tessaroo {

class Label;
class Platform;

// A number field that takes a decimal comma as well as a point.
class CorrectionField : public QDoubleSpinBox
{
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
};

class PrinterCorrectionPanel : public QWidget
{
    Q_OBJECT
public:
    PrinterCorrectionPanel(Label& label, Platform& platform, QWidget* parent = nullptr);

    // Shows the label's printer and its correction.
    void showCorrection();

signals:
    // "Print check page" was clicked; the check page prints where every print is made.
    void checkPageRequested();

private:
    QLabel* m_printerText;               // the printer the correction belongs to
    CorrectionField* m_acrossField;      // mm to the right
    CorrectionField* m_downField;        // mm downwards
    CorrectionField* m_scaleAcrossField; // per cent
    CorrectionField* m_scaleDownField;
    QPushButton* m_clearButton;     // "No correction"
    QPushButton* m_checkPageButton; // "Print check page": its command is the main window's
    QLabel* m_noteText;             // the note of the correction in use

    // What the fields say becomes the printer's correction; refused, they show the one kept.
    void apply();
    void clear();

    Label& m_label;
    Platform& m_platform;
    bool m_applying = false;
};

} // namespace tessaroo
