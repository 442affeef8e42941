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

    // The folder the file goes into, as the dialog shows it.
    void showFolder(const QString& folder);
    // OK: writes the buffer to the folder + name + ".clb" and closes the dialog, also when
    // the file could not be written (the error report says why).
    void save();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PictureView* m_drivesView;          // decorative: two stacked disk drives
    QLabel* m_descriptionLabel;         // what the dialog does
    QLabel* m_pathCaption;              // "Path :"
    QLabel* m_folderLabel;              // the program's folder, where the file goes
    QLabel* m_nameCaption;              // "Save as ..."
    ReportingLineEdit* m_fileNameField; // the file name, kept from one save to the next
    QPushButton* m_cancelButton;        // Cancel
    QPushButton* m_okButton;            // OK

    Label& m_label;
};

} // namespace tessaroo
