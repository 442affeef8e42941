// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's converter command: turns a JPEG file into a BMP file.
#include "app/Unit1.h"

#include "platform/Platform.h"
#include "tools/JpegToBmp.h"

namespace tessaroo {

void TForm1::SpeedButton12Click()
{
    JpegToBmp converter;

    FileDialogRequest openPicture; // OpenPictureDialog1
    openPicture.kind = FileDialogRequest::Kind::OpenPicture;
    openPicture.filters = {QStringLiteral("Jpg (*.jpg)")};
    const std::optional<QString> jpegPath = platform().fileDialog(openPicture);
    if (!jpegPath)
        return;
    if (!hasJpgInPath(*jpegPath)) {
        platform().showMessage(QStringLiteral("You must choose a JPG file"));
        return;
    }
    // The header is read now: a file that is no JPEG fails before the save dialog.
    converter.load(*jpegPath);

    // SaveDialog1: its one file type names no pattern of its own; it shows the BMP files.
    FileDialogRequest save;
    save.kind = FileDialogRequest::Kind::Save;
    save.filters = {QStringLiteral("BMP file (*.bmp)")};
    const std::optional<QString> bmpPath = platform().fileDialog(save);
    if (!bmpPath)
        return;
    converter.save(bmpTargetPath(*bmpPath));
}

} // namespace tessaroo
