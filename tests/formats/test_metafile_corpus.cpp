// SPDX-License-Identifier: GPL-3.0-or-later
// Metafiles written by other programs (Inkscape 1.2 and LibreOffice 7.4 exports of the drawings
// in tests/data/metafiles/sources), each loaded at its own size and drawn within a small
// distance of Inkscape's rendering of the same file.
#include "formats/Error.h"
#include "formats/Picture.h"
#include "testutils.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tessaroo;
using namespace tessaroo::test;

namespace {

// One case of the corpus: the file to load from the metafiles test data, and the size the loaded
// picture must report.
struct CorpusFile
{
    // Also names the reference rendering, which sits beside the file with ".png" appended, and the
    // saved drawing when the comparison fails.
    const char* name;
    QSize size; // as the program shows it: the file's own frame at 96 pixels an inch (Inkscape
                // rounds an EMF's frame up to whole millimetres)
};

// Lets gtest print a parameter by its file name in failure messages, rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const CorpusFile& file)
{
    return os << file.name;
}

class MetafileCorpus : public testing::TestWithParam<CorpusFile>
{
};

// gtest accepts only letters, digits and underscores in parameter names, so "inkscape-bezier.wmf"
// becomes "inkscape_bezier_wmf". The suffix stays in the name, so each file gets its own name.
std::string NameOf(const testing::TestParamInfo<CorpusFile>& info)
{
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-' || c == '.')
            c = '_';
    return name;
}

} // namespace

TEST_P(MetafileCorpus, loadsAtItsSizeAndDrawsLikeItsReference)
{
    const QString path = dataPath(QStringLiteral("metafiles/") + QLatin1String(GetParam().name));
    Picture picture;
    // The picture is default-constructed first so the assignment can sit inside the assertion; a
    // load that throws stops this case and reports which file failed.
    ASSERT_NO_THROW(picture = loadPicture(path)) << GetParam().name;
    // Two pixels either way, in each dimension, absorb rounding of the frame's size.
    EXPECT_NEAR(picture.size().width(), GetParam().size.width(), 2);
    EXPECT_NEAR(picture.size().height(), GetParam().size.height(), 2);

    // Both images are RGB32, so shareOff compares like with like; drawn starts white, so any part
    // the picture leaves uncovered is white.
    const QImage reference =
        QImage(path + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    QImage drawn(reference.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    // The picture is drawn at the reference's size, not at its own, so every drawn pixel lines up
    // with one reference pixel.
    picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(reference.size())));
    // Painting must finish before the image is compared or saved.
    painter.end();
    const double off = shareOff(drawn, reference);
    // Only a failing drawing is written to /tmp, named after its file, so it can be set beside the
    // reference.
    if (off > kMetafileShareOff)
        drawn.save(QStringLiteral("/tmp/corpus-") + QLatin1String(GetParam().name) +
                   QStringLiteral(".png"));
    EXPECT_LE(off, kMetafileShareOff) << GetParam().name;
}

// The WMF exports. Their sizes can differ from the EMF exports of the same drawing, for example
// inkscape-bezier at 200 × 160 here against 200 × 162 as EMF.
INSTANTIATE_TEST_SUITE_P(Wmf, MetafileCorpus,
                         testing::Values(CorpusFile{"inkscape-bezier.wmf", {200, 160}},
                                         CorpusFile{"inkscape-clip.wmf", {200, 150}},
                                         CorpusFile{"inkscape-evenodd.wmf", {220, 120}},
                                         CorpusFile{"inkscape-icon.wmf", {200, 150}},
                                         CorpusFile{"inkscape-strokes.wmf", {220, 160}},
                                         CorpusFile{"inkscape-text.wmf", {240, 160}},
                                         CorpusFile{"libreoffice-bezier.wmf", {186, 146}},
                                         CorpusFile{"libreoffice-clip.wmf", {187, 137}},
                                         CorpusFile{"libreoffice-evenodd.wmf", {207, 107}},
                                         CorpusFile{"libreoffice-icon.wmf", {187, 137}},
                                         CorpusFile{"libreoffice-strokes.wmf", {206, 146}},
                                         CorpusFile{"libreoffice-text.wmf", {225, 145}}),
                         NameOf);

// The same drawings as EMF. Test names are distinguished by the suite prefix and by the file
// suffix kept in each name.
INSTANTIATE_TEST_SUITE_P(Emf, MetafileCorpus,
                         testing::Values(CorpusFile{"inkscape-bezier.emf", {200, 162}},
                                         CorpusFile{"inkscape-clip.emf", {200, 151}},
                                         CorpusFile{"inkscape-evenodd.emf", {223, 121}},
                                         CorpusFile{"inkscape-icon.emf", {200, 151}},
                                         CorpusFile{"inkscape-strokes.emf", {223, 162}},
                                         CorpusFile{"inkscape-text.emf", {242, 162}},
                                         CorpusFile{"libreoffice-bezier.emf", {186, 146}},
                                         CorpusFile{"libreoffice-clip.emf", {187, 137}},
                                         CorpusFile{"libreoffice-evenodd.emf", {207, 107}},
                                         CorpusFile{"libreoffice-icon.emf", {187, 137}},
                                         CorpusFile{"libreoffice-strokes.emf", {205, 146}},
                                         CorpusFile{"libreoffice-text.emf", {225, 145}}),
                         NameOf);
