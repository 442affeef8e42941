// SPDX-License-Identifier: GPL-3.0-or-later
// Every input kept in the fuzz corpus, the seeds and the findings that once crashed, hung or
// exhausted memory, decoded and drawn again: refused with a message or drawn, nothing else.
// Under the sanitizer build this is the regression test of each finding.
#include "formats/Error.h"
#include "formats/Picture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaroo;

namespace {

struct Loader
{
    const char* folder;
    PictureFormat format;
};

class FuzzCorpusTest : public testing::TestWithParam<Loader>
{
};

} // namespace

TEST_P(FuzzCorpusTest, everyKeptInputIsRefusedOrDrawn)
{
    const QDir folder(QStringLiteral(TESSAROO_FUZZ_CORPUS "/") + QLatin1String(GetParam().folder));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << qPrintable(folder.path());
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        try {
            const Picture picture = decodePicture(GetParam().format, file.readAll());
            QImage canvas(40, 30, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&canvas);
            picture.draw(painter, QRectF(0, 0, 40, 30));
            EXPECT_FALSE(name.startsWith(QLatin1String("refused-"))) << qPrintable(name);
        } catch (const Error& error) {
            EXPECT_FALSE(error.message().isEmpty()) << qPrintable(name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, FuzzCorpusTest,
    testing::Values(Loader{"bmp", PictureFormat::Bmp}, Loader{"jpeg", PictureFormat::Jpeg},
                    Loader{"ico", PictureFormat::Icon}, Loader{"emf", PictureFormat::Emf},
                    Loader{"wmf", PictureFormat::Wmf}, Loader{"png", PictureFormat::Png},
                    Loader{"tiff", PictureFormat::Tiff}, Loader{"webp", PictureFormat::Webp}),
    [](const testing::TestParamInfo<Loader>& info) { return std::string(info.param.folder); });
