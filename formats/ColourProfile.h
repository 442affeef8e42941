// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures with an embedded colour profile turned into sRGB, the colours the program shows,
// edits and prints: RGB profiles through Qt's colour spaces, CMYK and grey ones through
// Little CMS.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

namespace tessaroo {

// Turns a picture whose colour space Qt read from its file's profile into sRGB, in place.
// A picture without a colour space, or already in sRGB, is left exactly as it is; so is one
// whose colour space Qt cannot convert. Returns whether the pixels changed.
bool convertToSrgb(QImage& image);

// The colour space of an RGB ICC profile, given to the picture, then convertToSrgb: for
// decoders that find the profile themselves. A profile Qt cannot read, or of no RGB picture,
// leaves the picture as it is.
bool convertToSrgb(QImage& image, const QByteArray& iccProfile);

// Whether Qt reads the profile as an RGB colour space other than sRGB: what convertToSrgb
// would change.
bool isConvertibleRgbProfile(const QByteArray& iccProfile);

// Rows of a CMYK or grey picture turned into sRGB through the picture's profile, by Little
// CMS. Rows come in and go out with 3 or 4 bytes a pixel in the order blue, green, red (and
// 255), as the JPEG decoder's rows; a CMYK row comes in with 4 bytes a pixel (cyan, magenta,
// yellow, black), a grey one as blue, green, red that are equal.
class ProfileRows
{
public:
    enum class Input { Cmyk, InvertedCmyk, Grey };

    // Null when the profile cannot be read or is not of the input's colour space.
    static std::unique_ptr<ProfileRows> create(const QByteArray& iccProfile, Input input,
                                               int outputBytes);
    ~ProfileRows();
    ProfileRows(const ProfileRows&) = delete;
    ProfileRows& operator=(const ProfileRows&) = delete;

    // One row of width pixels; in and out may be the same row when they hold as many bytes a
    // pixel.
    void convert(const unsigned char* in, unsigned char* out, int width) const;

private:
    ProfileRows(void* transform, int outputBytes);
    void* m_transform;
    int m_outputBytes;
};

} // namespace tessaroo
