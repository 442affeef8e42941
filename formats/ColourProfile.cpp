// SPDX-License-Identifier: GPL-3.0-or-later
// Colour profiles to sRGB: Qt's colour spaces for RGB, Little CMS for CMYK and grey.
#include "formats/ColourProfile.h"

#include <QColorSpace>
#include <lcms2.h>

namespace tessaroo {

namespace {

// A pixel of the JPEG decoder's rows as Little CMS describes it.
cmsUInt32Number rowFormat(ProfileRows::Input input, int bytes)
{
    switch (input) {
    case ProfileRows::Input::Cmyk:
        return TYPE_CMYK_8;
    case ProfileRows::Input::InvertedCmyk:
        return TYPE_CMYK_8_REV;
    case ProfileRows::Input::Grey:
        // The grey value is the first of the row's equal blue, green and red.
        return COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(bytes - 1);
    }
    return 0;
}

// Little CMS reports a profile it cannot read through this handler; the caller then gets no
// transform and the picture keeps its colours. Nothing is printed.
void quiet(cmsContext, cmsUInt32Number, const char*) {}

} // namespace

bool convertToSrgb(QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return false;
    image.convertToColorSpace(QColorSpace::SRgb);
    return true;
}

bool convertToSrgb(QImage& image, const QByteArray& iccProfile)
{
    if (!isConvertibleRgbProfile(iccProfile))
        return false;
    image.setColorSpace(QColorSpace::fromIccProfile(iccProfile));
    return convertToSrgb(image);
}

bool isConvertibleRgbProfile(const QByteArray& iccProfile)
{
    if (iccProfile.isEmpty())
        return false;
    const QColorSpace space = QColorSpace::fromIccProfile(iccProfile);
    return space.isValid() && space != QColorSpace(QColorSpace::SRgb);
}

std::unique_ptr<ProfileRows> ProfileRows::create(const QByteArray& iccProfile, Input input,
                                                 int outputBytes)
{
    if (iccProfile.isEmpty() || (outputBytes != 3 && outputBytes != 4))
        return nullptr;
    cmsSetLogErrorHandler(&quiet);
    cmsHPROFILE source =
        cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size()));
    if (!source)
        return nullptr;
    const cmsColorSpaceSignature wanted = input == Input::Grey ? cmsSigGrayData : cmsSigCmykData;
    void* transform = nullptr;
    if (cmsGetColorSpace(source) == wanted) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // Little CMS samples the whole conversion on a grid once and interpolates in it:
        // within 0.02 (RMSE) of its exact conversion of every pixel, which takes a second for
        // a few million pixels; a finer grid takes a second to make.
        transform = cmsCreateTransform(source, rowFormat(input, outputBytes), srgb,
                                       outputBytes == 4 ? TYPE_BGRA_8 : TYPE_BGR_8,
                                       INTENT_PERCEPTUAL, cmsFLAGS_HIGHRESPRECALC);
        cmsCloseProfile(srgb);
    }
    cmsCloseProfile(source);
    if (!transform)
        return nullptr;
    return std::unique_ptr<ProfileRows>(new ProfileRows(transform, outputBytes));
}

ProfileRows::ProfileRows(void* transform, int outputBytes)
    : m_transform(transform), m_outputBytes(outputBytes)
{
}

ProfileRows::~ProfileRows()
{
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
}

void ProfileRows::convert(const unsigned char* in, unsigned char* out, int width) const
{
    // In place is safe: Little CMS reads each pixel before it writes it, and a pixel holds as
    // many bytes in as out.
    cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), in, out, cmsUInt32Number(width));
    // Little CMS leaves the fourth byte as it was: Format_RGB32 needs it at 255.
    if (m_outputBytes == 4)
        for (int x = 0; x < width; ++x)
            out[4 * x + 3] = 255;
}

} // namespace tessaroo
