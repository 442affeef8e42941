// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that saves the printing parameters.
#pragma once

#include "ui/AppWindow.h"
#include "ui/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace tessaroo {

class Label;

class SaveParametersDialog : public AppWindow
{
    Q_OBJECT
public:
    // The dialog writes the label's parameter record buffer into the program's folder.
    SaveParametersDialog(Label& label, Platform& platform, QWidget* parent = nullptr);

    PictureView* drivesView;          // decorative: two stacked disk drives
    QLabel* descriptionLabel;         // what the dialog does
    QLabel* pathCaption;              // "Path :"
    QLabel* folderLabel;              // the program's folder, where the file goes
    QLabel* nameCaption;              // "Save as ..."
    ReportingLineEdit* fileNameField; // the file name, kept from one save to the next
    QPushButton* cancelButton;        // Cancel
    QPushButton* okButton;            // OK

    // OK: writes the buffer to the folder + name + ".clb" and closes the dialog, also when
    // the file could not be written (the error report says why).
    void save();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Label& m_label;
};

} // namespace tessaroo
