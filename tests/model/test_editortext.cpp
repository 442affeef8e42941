// SPDX-License-Identifier: GPL-3.0-or-later
// Where the editor's title and body lines go, and how they are drawn onto a picture.
#include "model/EditorSlot.h"
#include "model/EditorText.h"
#include "model/FileNames.h"
#include "testutils.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace tessaroo;
using tessaroo::test::solidImage;

namespace {

// This must be the family name DejaVuSans.ttf registers. The environment below checks it before
// any test runs.
const QString kTestFace = QStringLiteral("DejaVu Sans");

// Loads the fixed test fonts once; the face names a test needs, or empty when missing.
QString loadFont(const char* file)
{
    // addApplicationFont returns a negative id on failure. value(0) gives an empty string if the
    // file names no family.
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(file));
    if (id < 0)
        return {};
    return QFontDatabase::applicationFontFamilies(id).value(0);
}

bool inked(QRgb c)
{
    // Grey below 160 counts dark smoothed edge pixels as ink but not pale ones.
    return qGray(c) < 160;
}

// First row and column holding ink, or (-1, -1) for a blank picture.
QPoint firstInk(const QImage& image)
{
    // The row is the topmost inked row. The column is the leftmost inked column over the whole
    // picture, so the point need not be an inked pixel itself.
    int row = -1, column = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image.pixel(x, y))) {
                if (row < 0)
                    row = y;
                if (column < 0 || x < column)
                    column = x;
            }
    return {column, row};
}

// Where ink starts for "H" whose text cell's top-left corner is at (0, 0), laid out by
// Qt's own top-aligned text placement.
QPoint inkOffset(const QString& face, int pixelHeight)
{
    // The result is added to a line's expected cell corner, so the rendering tests do not depend
    // on the face's ascent or left bearing.
    QImage image = solidImage(200, 200, qRgb(255, 255, 255));
    QPainter p(&image);
    QFont font(face);
    font.setPixelSize(pixelHeight);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 200, 200), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("H"));
    p.end();
    return firstInk(image);
}

class EditorTextEnvironment : public testing::Environment
{
public:
    // ASSERT in SetUp fails the run when the font is missing or registers under another name.
    void SetUp() override { ASSERT_EQ(loadFont("DejaVuSans.ttf"), kTestFace); }
};
// Registered during static initialisation; GoogleTest takes ownership of the environment and runs
// it before the tests.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new EditorTextEnvironment);

} // namespace

TEST(CharacterHeight, IsPointsAt96PixelsPerInchRounded)
{
    // Height is size × 96 / 72, rounded. For example 20 gives 26.67, so 27; 28 gives 37.33, so 37;
    // 8 gives 10.67, so 11; and 0 stays 0.
    const std::pair<int, int> cases[] = {{6, 8},   {8, 11},    {10, 13}, {20, 27},
                                         {28, 37}, {100, 133}, {0, 0}};
    for (auto [size, height] : cases)
        EXPECT_EQ(characterHeight(size), height) << "size " << size;
}

TEST(LineLayout, TitleAndBodyTops)
{
    // A CD with a one-line title at 20 and body at 10; a box model's body; two title lines.
    EXPECT_EQ(titleLineTop(20, 0), 20);
    // At size 20 the second title line starts 22 below the first.
    EXPECT_EQ(titleLineTop(20, 1), 42);
    // Body lines step by body size plus gap: 50 to 62 is 10 + 2, and 50 to 61 is 10 + 1.
    EXPECT_EQ(bodyLineTop(20, 10, 2, 0), 50);
    EXPECT_EQ(bodyLineTop(20, 10, 2, 1), 62);
    EXPECT_EQ(bodyLineTop(20, 10, 1, 1), 61);
    // No title: the title size is 0.
    for (int k = 0; k < 3; ++k) {
        // With no title the first body line starts at the body size, 8, then steps 10 with gap 2
        // or 9 with gap 1.
        EXPECT_EQ(bodyLineTop(0, 8, 2, k), 8 + 10 * k);
        EXPECT_EQ(bodyLineTop(0, 8, 1, k), 8 + 9 * k);
    }
}

TEST(BoxLines, EmptyBoxHasNoLines)
{
    // An empty box gives no lines rather than one empty line. Splitting keeps a leading tab on its
    // line.
    EXPECT_TRUE(boxLines(QString()).isEmpty());
    EXPECT_EQ(boxLines(QStringLiteral("a\n\tb")), (QStringList{"a", "\tb"}));
}

struct SlotCase
{
    const char* model;
    const char* picture;
    LabelModel expectedModel;
    int number;
    QRect placement;
    bool mask;
    int gap;
};

void PrintTo(const SlotCase& c, std::ostream* os)
{
    *os << c.model << " / " << c.picture;
}

class EditorSlotTest : public testing::TestWithParam<SlotCase>
{
};

TEST_P(EditorSlotTest, RowOfTheTable)
{
    const SlotCase& c = GetParam();
    // Only the six exact pairs of model and picture text give a slot. The CD is the only one with
    // the mask and a body gap of 2.
    const auto slot = editorSlot(QString::fromLatin1(c.model), QString::fromLatin1(c.picture));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->model, c.expectedModel);
    EXPECT_EQ(slot->picture, c.number);
    EXPECT_EQ(slot->placement, c.placement);
    EXPECT_EQ(slot->cdMask, c.mask);
    EXPECT_EQ(slot->bodyLineGap, c.gap);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, EditorSlotTest,
    testing::Values(SlotCase{"CD", "Image 1", LabelModel::Cd, 1, QRect(40, 1, 450, 450), true, 2},
                    SlotCase{"CD", "Image 2", LabelModel::Cd, 2, QRect(40, 1, 450, 450), true, 2},
                    SlotCase{"CD BOX - BACK", "Image 1", LabelModel::BoxBack, 1,
                             QRect(8, 24, 505, 409), false, 1},
                    SlotCase{"CD BOX - BACK", "Image 2", LabelModel::BoxBack, 2,
                             QRect(8, 24, 505, 409), false, 1},
                    SlotCase{"CD BOX - FRONT", "Image 1", LabelModel::BoxFront, 1,
                             QRect(40, 2, 450, 450), false, 1},
                    SlotCase{"CD BOX - FRONT", "Image 2", LabelModel::BoxFront, 2,
                             QRect(40, 2, 450, 450), false, 1}));

TEST(EditorSlot, OtherTextsNameNoSlot)
{
    // Matching is exact and case-sensitive: "cd" and "image 1" name nothing, and there is no third
    // picture.
    EXPECT_FALSE(editorSlot(u"cd", u"Image 1"));
    EXPECT_FALSE(editorSlot(u"CD", u"Image 3"));
    EXPECT_FALSE(editorSlot(u"CD", u"image 1"));
    EXPECT_FALSE(editorSlot(u"", u""));
}

TEST(JpegTest, WholeLowerCasedPath)
{
    EXPECT_TRUE(isJpegFileName(QStringLiteral("/home/a/PHOTO.JPG")));
    // "jpg" anywhere in the lower-cased path is enough, even in a folder name. ".jpeg" does not
    // hold those three letters together.
    EXPECT_TRUE(isJpegFileName(QStringLiteral("/home/jpgs/photo.bmp")));
    EXPECT_FALSE(isJpegFileName(QStringLiteral("/home/a/photo.jpeg")));
    EXPECT_FALSE(isJpegFileName(QStringLiteral("/home/a/photo.bmp")));
}

TEST(JpegTest, RefusalHasALoneCarriageReturnAndOneCapitalForTheSecondBackInsert)
{
    const QString lower = QStringLiteral("Your picture must be a [BITMAP] file !\r"
                                         "Convert your [JPG] with [converter]");
    const QString capital = QStringLiteral("Your picture must be a [BITMAP] file !\r"
                                           "Convert your [JPG] with [Converter]");
    for (const char* model : {"CD", "CD BOX - BACK", "CD BOX - FRONT"})
        for (const char* picture : {"Image 1", "Image 2"}) {
            const auto slot = editorSlot(QString::fromLatin1(model), QString::fromLatin1(picture));
            ASSERT_TRUE(slot);
            // Of the six slots, only the box back's second picture gets the capital "Converter".
            const bool backTwo = slot->model == LabelModel::BoxBack && slot->picture == 2;
            EXPECT_EQ(jpegRefusal(*slot), backTwo ? capital : lower) << model << picture;
        }
}

struct InkCase
{
    const char* name;
    int titleLines; // how many title lines; 0 for an empty title box
    int titleSize;
    int bodySize;
    int gap;
    bool inTitle; // the inked line is a title line, else a body line
    int line;     // its index
    int top;      // where its text cell starts
};

void PrintTo(const InkCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderedLineTest : public testing::TestWithParam<InkCase>
{
};

// Only the line under test holds a character, so the first inked row of the picture belongs
// to that line.
TEST_P(RenderedLineTest, FirstInkedRowFollowsTheLineTop)
{
    const InkCase& c = GetParam();
    EditorText text;
    text.tabs = 5;
    // tabs is 5, and the test expects the text cell's left edge at x = 5.
    text.bodyLineGap = c.gap;
    text.title.size = c.titleSize;
    text.title.face = kTestFace;
    text.body.size = c.bodySize;
    // The title gets titleLines empty lines and the body three. Filling exactly one with "H" makes
    // it the only inked line.
    for (int j = 0; j < c.titleLines; ++j)
        text.title.lines << QString();
    for (int k = 0; k < 3; ++k)
        text.body.lines << QString();
    (c.inTitle ? text.title.lines : text.body.lines)[c.line] = QStringLiteral("H");
    QImage picture = solidImage(450, 450, qRgb(255, 255, 255));
    drawEditorText(picture, text);

    const int size = c.inTitle ? c.titleSize : c.bodySize;
    const QPoint offset = inkOffset(kTestFace, characterHeight(size));
    // Expected ink is the cell corner (5, top) plus where Qt puts ink for "H" at that height.
    EXPECT_EQ(firstInk(picture), QPoint(5, c.top) + offset);
}

INSTANTIATE_TEST_SUITE_P(Lines, RenderedLineTest,
                         testing::Values(InkCase{"CdTitle", 1, 20, 10, 2, true, 0, 20},
                                         InkCase{"CdBody1", 1, 20, 10, 2, false, 0, 50},
                                         InkCase{"CdBody2", 1, 20, 10, 2, false, 1, 62},
                                         InkCase{"FrontBody2", 1, 20, 10, 1, false, 1, 61},
                                         InkCase{"SecondTitleLine", 2, 20, 10, 2, true, 1, 42},
                                         InkCase{"NoTitleCd0", 0, 0, 8, 2, false, 0, 8},
                                         InkCase{"NoTitleCd1", 0, 0, 8, 2, false, 1, 18},
                                         InkCase{"NoTitleCd2", 0, 0, 8, 2, false, 2, 28},
                                         InkCase{"NoTitleBox1", 0, 0, 8, 1, false, 1, 17},
                                         InkCase{"NoTitleBox2", 0, 0, 8, 1, false, 2, 26}),
                         [](const testing::TestParamInfo<InkCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

QImage drawn(const EditorText& text, QRgb background = qRgb(255, 255, 255))
{
    // A 300 x 200 canvas, white unless another background is given.
    QImage picture = solidImage(300, 200, background);
    drawEditorText(picture, text);
    return picture;
}

EditorText sample(const QString& titleFace, const QString& bodyFace)
{
    EditorText text;
    text.tabs = 3;
    text.title = {{QStringLiteral("Title")}, 16, Qt::black, titleFace};
    // "gjq" has descenders, so a face change also shows below the baseline.
    text.body = {
        {QStringLiteral("Body gjq"), QStringLiteral("Second line")}, 14, Qt::black, bodyFace};
    return text;
}

} // namespace

TEST(TextFaces, EmptyNamesDrawInTheDefaultFace)
{
    const QImage none = drawn(sample(QString(), QString()));
    // An empty name, kDefaultFace and kDefaultFaceEntry must all give identical pixels.
    EXPECT_EQ(none, drawn(sample(kDefaultFace, kDefaultFace)));
    EXPECT_EQ(none, drawn(sample(kDefaultFaceEntry, kDefaultFaceEntry)));
}

TEST(TextFaces, BodyWithoutAFaceKeepsTheTitlesFace)
{
    const QString serif = loadFont("DejaVuSerif.ttf");
    if (serif.isEmpty())
        GTEST_SKIP() << "DejaVuSerif.ttf is not installed";
    const QImage inherited = drawn(sample(serif, QString()));
    EXPECT_EQ(inherited, drawn(sample(serif, serif)));
    // The default face draws differently from the serif one. This shows that the equality above
    // really comes from the body inheriting the title's face.
    EXPECT_NE(inherited, drawn(sample(serif, kDefaultFace)));
}

TEST(TextFaces, BodyAloneWithoutAFaceUsesTheDefault)
{
    const QString serif = loadFont("DejaVuSerif.ttf");
    if (serif.isEmpty())
        GTEST_SKIP() << "DejaVuSerif.ttf is not installed";
    EditorText text = sample(serif, QString());
    // With no title lines, an empty body face falls back to the default, not to the title's face.
    text.title.lines.clear();
    EditorText expected = sample(serif, kDefaultFace);
    expected.title.lines.clear();
    EXPECT_EQ(drawn(text), drawn(expected));
}

TEST(TextDrawing, TransparentBackgroundAndTheChosenColour)
{
    EditorText text;
    text.tabs = 10;
    text.body = {{QStringLiteral("HHHH")}, 60, QColor(0, 0, 255), kTestFace};
    const QRgb red = qRgb(200, 0, 0);
    const QImage picture = drawn(text, red);
    int blue = 0, other = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            if (c == qRgb(0, 0, 255))
                ++blue;
            else if (c != red)
                ++other; // the glyphs' smoothed edges
        }
    // At least 500 pixels of exact blue, and fewer smoothed edge pixels than blue ones.
    EXPECT_GT(blue, 500);
    EXPECT_LT(other, blue);
    // Around the characters the picture shows through: the text cell is not filled.
    EXPECT_EQ(picture.pixel(12, 61), red);
    EXPECT_EQ(picture.pixel(299, 199), red);
}

TEST(TextDrawing, SizeZeroDrawsAtTheDefaultHeight)
{
    EditorText text;
    text.body = {{QStringLiteral("H")}, 0, Qt::black, kTestFace};
    const QImage picture = drawn(text);
    const QPoint ink = firstInk(picture);
    // Ink exists and starts above row 20, so a size of 0 still draws something small.
    EXPECT_GE(ink.y(), 0);
    EXPECT_LT(ink.y(), 20);
}

TEST(TextDrawing, TextPastTheEdgesIsCutOff)
{
    EditorText text;
    text.tabs = 5000;
    text.body = {QStringList(2000, QStringLiteral("Far right")), 100, Qt::black, kTestFace};
    const QImage blank = solidImage(300, 200, qRgb(255, 255, 255));
    // A left edge at 5000 puts every line past the 300-pixel width, so the picture is unchanged. A
    // left edge at 250 leaves part of the text inside.
    EXPECT_EQ(drawn(text), blank);
    text.tabs = 250;
    const QImage cut = drawn(text);
    EXPECT_EQ(cut.size(), blank.size());
    EXPECT_NE(cut, blank);
}

TEST(TextDrawing, PalettePictureIsConvertedFirst)
{
    QImage picture(100, 60, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 255, 255)});
    picture.fill(0);
    EditorText text;
    text.body = {{QStringLiteral("HH")}, 20, Qt::black, kTestFace};
    drawEditorText(picture, text);
    // The picture is converted in place to RGB32 before drawing, so ink can be drawn in black.
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_GE(firstInk(picture).y(), 0);
}

namespace {

// The last column holding ink, or -1 for a blank picture.
int lastInkColumn(const QImage& image)
{
    // Columns are scanned right to left, so the first inked one found is the last.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (inked(image.pixel(x, y)))
                return x;
    return -1;
}

} // namespace

// A tab is one character of the face, as wide as the face makes it: what follows it is not
// moved to a tab stop 80 pixels on.
TEST(TextDrawing, TabIsDrawnAsTheFacesCharacter)
{
    for (const QString& face : {kTestFace, QStringLiteral("Liberation Sans")}) {
        SCOPED_TRACE(face.toStdString());
        QFont font(face);
        font.setPixelSize(characterHeight(20));
        font.setStyleStrategy(QFont::NoSubpixelAntialias);
        const QRawFont raw = QRawFont::fromFont(font);
        // The advance comes from the face's own tab glyph, so it differs between faces.
        const QList<quint32> tab = raw.glyphIndexesForString(QStringLiteral("\t"));
        ASSERT_EQ(tab.size(), 1);
        const qreal tabAdvance = raw.advancesForGlyphIndexes(tab).value(0).x();
        const qreal hAdvance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('H'));

        EditorText text;
        text.tabs = 4;
        text.body = {{QStringLiteral("H")}, 20, Qt::black, face};
        const int oneH = lastInkColumn(drawn(text));
        text.body.lines = {QStringLiteral("H\tH")};
        const QImage withTab = drawn(text);
        // Glyphs are placed on fractional positions: a pixel either way is the smoothing.
        EXPECT_NEAR(lastInkColumn(withTab), oneH + hAdvance + tabAdvance, 1.0);
        // A tab stop 80 pixels on would push the second H past column 60.
        EXPECT_LT(lastInkColumn(withTab), 60) << "the second H went to a tab stop";
        // Two tabs are twice the one.
        text.body.lines = {QStringLiteral("H\t\tH")};
        EXPECT_NEAR(lastInkColumn(drawn(text)), oneH + hAdvance + 2 * tabAdvance, 1.0);
    }
}
