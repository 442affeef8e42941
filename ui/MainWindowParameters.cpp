// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's "Save as ..." and "Open as ..." commands.
#include "app/Forms.h"
#include "app/Unit1.h"
#include "params/Unit5.h"
#include "params/Unit6.h"

namespace tessaroo {

void TForm1::SpeedButton8Click()
{
    Form5->Label1->setText(ProgramDir);
    // The record goes into the buffer before the dialog shows, so a cancelled save still
    // leaves it there for the next confirmed one.
    Form5->Memo1 << ComboBox2->currentText() << Edit9->text() << Edit16->text() << Edit3->text()
                 << Edit4->text() << Edit5->text() << Edit6->text();
    Form5->setWindowTitle(QStringLiteral("Save : ") + ComboBox2->currentText());
    Form5->ShowModal();
}

void TForm1::SpeedButton3Click()
{
    Form6->FileListBox1->refresh();
    Form6->FileListBox1->setDirectory(ProgramDir);
    Form6->ShowModal();
}

} // namespace tessaroo
