// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog that lists and opens parameter files.
#include "params/Unit6.h"

#include "app/Forms.h"
#include "app/Unit1.h"
#include "geometry/LabelGeometry.h"
#include "params/ParameterFile.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

namespace tessaroo {

TForm6::TForm6(QWidget* parent)
    : TForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Open as ..."));
    setClientSize(275, 190);

    Image1 = place(new TImage(this), 8, 8, 32, 32);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::ArrowCursor);
    Image1->setPicture(
        Picture::fromImage(style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(32).toImage()));

    StaticText1 = place(new QLabel(QStringLiteral("Load your printing parameters  for a model "
                                                  "     ( Cd or Cd box - front or Cd box - "
                                                  "back) ..."),
                                   this),
                        48, 8, 219, 42);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setWordWrap(true);

    FileListBox1 = place(new TFileListBox(this), 8, 56, 259, 94);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setMask(QStringLiteral("*") + kParameterFileExtension);

    BitBtn2 = place(new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                                    QStringLiteral("Cancel"), this),
                    192, 158, 75, 25);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    connect(FileListBox1, &TFileListBox::dblClick, this,
            guarded(this, &TForm6::FileListBox1DblClick));
    connect(BitBtn2, &QPushButton::clicked, this, guarded(this, &TForm6::BitBtn2Click));
    runHandler([this] { FormCreate(); });
}

void TForm6::FormCreate()
{
    if (Form1)
        FileListBox1->setDirectory(Form1->ProgramDir);
}

void TForm6::FileListBox1DblClick()
{
    const QString name = FileListBox1->selectedName();
    if (name.isEmpty()) {
        platform().showMessage(QString::fromUtf8("Pas de fichier selectionn\u00e9"));
        return;
    }
    const QString path = QDir(FileListBox1->directory()).filePath(name);
    QFile file(path);
    // Only a regular file is opened: a pipe put there since the list was read would block.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        platform().showMessage(QString::fromUtf8("Je ne trouve pas le fichier\n"
                                                 "il doit \u00eatre alt\u00e9r\u00e9 ou "
                                                 "effac\u00e9."));
        return;
    }
    if (auto record = readLastParameterRecord(file))
        Record = std::move(*record);
    file.close();
    applyRecord();
    Close();
}

void TForm6::applyRecord()
{
    const auto model = labelModelFromText(Record[ParameterRecord::Model]);
    if (!model)
        return;
    TForm1& main = *Form1;
    // Each step is what a user could have done by hand, so an error in one (a size the
    // printer cannot give, a position that is no number) is reported as such a step would be,
    // and the steps after it still run.
    runHandler([&] {
        main.ComboBox2->setCurrentIndex(int(*model));
        main.ComboBox2Click();
    });
    runHandler([&] { main.Edit9->setText(Record[ParameterRecord::Width]); });
    runHandler([&] { main.Edit16->setText(Record[ParameterRecord::Height]); });
    const std::pair<TEdit*, ParameterRecord::Line> positions[] = {
        {main.Edit3, ParameterRecord::X1},
        {main.Edit4, ParameterRecord::Y1},
        {main.Edit5, ParameterRecord::X2},
        {main.Edit6, ParameterRecord::Y2}};
    for (const auto& position : positions)
        runHandler([&] { position.first->setText(Record[position.second]); });
}

void TForm6::BitBtn2Click()
{
    Close();
}

} // namespace tessaroo
