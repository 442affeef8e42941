// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG to BMP conversion: the file-name rules of the converter and the streaming
// conversion itself, which writes each decoded row straight to its place in the BMP file.
#pragma once

#include "formats/JpegDecoder.h"

#include <QString>

namespace tessaroo {

class JpegToBmp
{
public:
    // Opens the JPEG file and reads its header for the size. Throws Error when the file
    // cannot be opened and JpegError when it is no JPEG. An empty file holds no header: it
    // opens without error and fails when written.
    void load(const QString& jpegPath);
    int width() const { return m_decoder.width(); }
    int height() const { return m_decoder.height(); }

    // Decodes the picture at full scale and writes it as a 24-bit BMP, row by row, to a
    // temporary file beside bmpPath that then replaces it. Throws JpegError for a fatal
    // decoder error and Error when the file cannot be written; bmpPath is then untouched and
    // no temporary file is left.
    //
    // The BMP holds the picture as the slot shows it: upright as its Exif orientation says and
    // in sRGB when it has a colour profile. An upright picture without a profile is streamed
    // row by row; one to be turned or converted as a whole is decoded whole first.
    void save(const QString& bmpPath);

private:
    void saveWholePicture(const QString& bmpPath);

    JpegDecoder m_decoder;
};

} // namespace tessaroo
