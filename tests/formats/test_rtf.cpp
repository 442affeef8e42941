// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader: text, character and paragraph formats, damaged input and the help file.
#include "formats/RtfReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <random>

// Readable values in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace tessaroo;

namespace {

// Text documents lay out with fonts, which need a GUI application.
class GuiEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Static because QGuiApplication keeps references to argc and argv for its whole life, so
        // locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "rtf_test";
        static char* argv[] = {name, nullptr};
        // gtest calls SetUp once before the first test, so every test, including those that lay
        // documents out, runs with the application already in place.
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Called after the last test. Each test's documents are owned by unique_ptr and are gone by
    // then, so the application outlives every text document.
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};
// Registering from a namespace-scope initializer makes gtest run the environment without any
// change to main. gtest owns the object from here on, and the pointer itself is never read.
[[maybe_unused]] testing::Environment* const kGui =
    testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Parses into a fresh, empty document. It is returned by unique_ptr so callers can lay it out, set
// its width or read its blocks after parsing. Every test except ReplacesThePreviousContent goes
// through here.
std::unique_ptr<QTextDocument> read(const QByteArray& rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    readRtf(rtf, *doc);
    return doc;
}

// The document's text with paragraph ends as \n and line breaks as \v.
QString shown(const QTextDocument& doc)
{
    // toRawText keeps U+2029 between blocks, U+2028 for line breaks and no-break spaces.
    // toPlainText would turn the first two into \n and a no-break space into a space, so the
    // Symbols case and the \v expectations could not be told apart.
    QString text = doc.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\v'));
    return text;
}

// Returns the format of the character at a given position.
QTextCharFormat formatOf(const QTextDocument& doc, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    // A cursor's charFormat belongs to the character just before it, so position 0 is read with
    // the cursor at 1, after the first character. The const_cast is only to satisfy the
    // QTextCursor constructor; nothing is edited.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// One property of every character (paragraph ends left out), joined with commas.
using Property = std::function<QString(const QTextCharFormat&)>;
// Builds the expected string for a format case. For "{\rtf1 a\par b}" with kBold the raw text is
// a, U+2029, b, which yields "0,0". The separator is skipped, so each value matches one visible
// character.
QString perCharacter(const QTextDocument& doc, const Property& property)
{
    const QString text = doc.toRawText();
    QStringList values;
    // Indices into the raw text are document positions, because each block end takes exactly one
    // position and is present in the string as U+2029.
    for (int i = 0; i < text.size(); ++i)
        if (text[i] != QChar::ParagraphSeparator)
            values << property(formatOf(doc, i));
    return values.join(QLatin1Char(','));
}

QString flag(bool on)
{
    // Booleans become "1" or "0", so a row of flags reads like "0,1,0" in the expected values.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Any weight from Bold upward counts as bold, so a heavier weight chosen by the reader still
// prints 1.
const Property kBold = [](const QTextCharFormat& f) { return flag(f.fontWeight() >= QFont::Bold); };
const Property kItalic = [](const QTextCharFormat& f) { return flag(f.fontItalic()); };
const Property kUnderline = [](const QTextCharFormat& f) { return flag(f.fontUnderline()); };
// Sizes print without trailing zeros: 12.0 gives "12" and 9.333 gives "9.333".
const Property kSize = [](const QTextCharFormat& f) { return QString::number(f.fontPointSize()); };
// "-" means the format has no foreground brush at all, which is not the same as an explicit black.
// name() gives lowercase #rrggbb, as in "#ff0000".
const Property kColour = [](const QTextCharFormat& f) {
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name()
                                                       : QStringLiteral("-");
};
const Property kFamily = [](const QTextCharFormat& f) {
    // The families arrive as a QVariant. Only the first entry is compared, and "-" stands for no
    // family set, which is how symbol fonts are expected to be left.
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QStringLiteral("-") : families.first();
};
const Property kScript = [](const QTextCharFormat& f) {
    // Any vertical alignment other than superscript or subscript prints "-", so normal, middle and
    // baseline all look the same here.
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        return QStringLiteral("sup");
    case QTextCharFormat::AlignSubScript:
        return QStringLiteral("sub");
    default:
        return QStringLiteral("-");
    }
};

// One text case. The name becomes the gtest test name, so it must be unique within its
// instantiation and use only letters, digits and underscores. The expected text uses shown()'s
// notation, with \n for a paragraph and \v for a line break.
struct TextCase
{
    const char* name;
    QByteArray rtf;
    const char* text; // UTF-8
};

// Lets gtest print only the case name in messages instead of a byte dump of the struct.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

// The Snippets, Writers and Damaged instantiations all run their cases through this one fixture.
class RtfText : public testing::TestWithParam<TextCase>
{
};

// Each case is only parsed and compared as text; formats are checked separately by RtfFormat.
TEST_P(RtfText, ShowsTheText)
{
    const auto doc = read(GetParam().rtf);
    EXPECT_EQ(shown(*doc), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfText,
    testing::Values(
        TextCase{"plain", "{\\rtf1 Hello world}", "Hello world"},
        TextCase{"ParAndLine", "{\\rtf1 a\\par b\\line c}", "a\nb\vc"},
        TextCase{"TabWordAndTabByte", "{\\rtf1 a\\tab b\tc}", "a\tb\tc"},
        TextCase{"CellsAndRows", "{\\rtf1 a\\cell b\\cell\\row c}", "a\tb\nc"},
        TextCase{"SourceLineEndsAreNoText", "{\\rtf1 a\r\nb\nc}", "abc"},
        TextCase{"BackslashLineEndIsAParagraph", "{\\rtf1 a\\\nb}", "a\nb"},
        TextCase{"Windows1252ByDefault", "{\\rtf1\\ansi caf\\'e9 \\'80\\'96\\'93}", "café €–“"},
        TextCase{"CodePage1250", "{\\rtf1\\ansi\\ansicpg1250 \\'e8\\'9a}", "čš"},
        TextCase{"CodePage1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", "При"},
        TextCase{"UnknownCodePageFallsBackTo1252", "{\\rtf1\\ansicpg99999 \\'e9}", "é"},
        TextCase{"MacCharacters", "{\\rtf1\\mac \\'8e}", "é"},
        TextCase{"FontCharsetChoosesTheCodePage",
                 "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
                 "\\f1\\'cf\\f0\\'cf}",
                 "ПÏ"},
        TextCase{"UnicodeSkipsOneFallback", "{\\rtf1 \\u8364?x}", "€x"},
        TextCase{"UnicodeSkipsTwoFallbacks", "{\\rtf1\\uc2\\u8364\\'80\\'80x}", "€x"},
        TextCase{"UnicodeWithoutFallback", "{\\rtf1\\uc0\\u233 x}", "éx"},
        TextCase{"NegativeUnicodeSurrogatePair", "{\\rtf1 \\u-10179?\\u-8704?}", "😀"},
        TextCase{"LoneSurrogateIsReplaced", "{\\rtf1 \\u55357?x}", "\xEF\xBF\xBDx"},
        TextCase{"SkipCountBelongsToItsGroup", "{\\rtf1{\\uc2\\u233 ab}\\u233 cd}", "ééd"},
        TextCase{"GroupEndsTheFallback", "{\\rtf1\\uc3\\u233{x}}", "éx"},
        TextCase{"ControlCharactersDropped", "{\\rtf1 a\\u7?b\\'00c}", "abc"},
        TextCase{"Symbols", "{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\}", "a\u00A0b\u00ADc\u2011d{}\\"},
        TextCase{"NamedCharacters",
                 "{\\rtf1\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote"
                 "\\rdblquote}",
                 "—–•‘’“”"},
        TextCase{"HiddenDestinations",
                 "{\\rtf1{\\*\\generator Foo;}{\\info{\\title T}{\\author A}}"
                 "{\\stylesheet{\\s0 Normal;}}A{\\*\\unknowndest zzz}B{\\header H}C"
                 "{\\footer F}{\\*\\panose 0102}D}",
                 "ABCD"},
        TextCase{"PictureWithBinaryData", "{\\rtf1 A{\\pict\\bin3 }}}}B}", "AB"},
        TextCase{"PictureWithHexData", "{\\rtf1 A{\\pict\\pngblip 89504e47}B}", "AB"},
        TextCase{"FieldShowsItsResult",
                 "{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}",
                 "see link"},
        TextCase{"ListFallbackTextShown", "{\\rtf1{\\pntext 1.\\tab}Item}", "1.\tItem"},
        TextCase{"UnicodeAlternativeShownOnce", "{\\rtf1{\\upr{ansi}{\\*\\ud{unicode}}}}", "ansi"},
        TextCase{"UnknownControlWordsIgnored", "{\\rtf1 a\\foo123 b\\lang1033\\noproof c}", "abc"},
        TextCase{"FontAndColourTablesAreNotText",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}x}", "x"},
        TextCase{"TextAfterTheDocumentIgnored", "{\\rtf1 a}tail", "a"},
        TextCase{"NotRtfIsPlainText", "Just text\nline two", "Just text\nline two"},
        TextCase{"NotRtfUtf8", "caf\xC3\xA9", "café"}, TextCase{"NotRtfLatin", "caf\xE9", "café"},
        TextCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Rich text as word processors, converters and help compilers write it.
INSTANTIATE_TEST_SUITE_P(
    Writers, RtfText,
    testing::Values(
        TextCase{"StarredFieldResultShown",
                 "{\\rtf1 Link: {\\field{\\*\\fldinst{HYPERLINK \"http://x/\"}}{\\*\\fldrslt{\\ul "
                 "example link}}} end.}",
                 "Link: example link end."},
        TextCase{"OtherStarredGroupsHidden", "{\\rtf1 a{\\*\\fldrslt b{\\*\\bkmkstart c}}d}",
                 "abd"},
        TextCase{"HiddenText",
                 "{\\rtf1 See {\\uldb Printing}{\\v PRINT_TOPIC} now\\v  gone\\v0  back\\v\\par x}",
                 "See Printing now back\n"},
        TextCase{"HiddenTextEndsWithPlain", "{\\rtf1\\v a\\plain b}", "b"},
        TextCase{"IndexAndContentsEntries",
                 "{\\rtf1 Index{\\xe {Labels}} and{\\tc Chapter One}{\\tcn x}{\\*\\xe y} end}",
                 "Index and end"},
        TextCase{
            "TableCellsEndingInParagraphs",
            "{\\rtf1{\\trowd\\trgaph120\\cellx4320\\cellx8640\\intbl{{{\\pard\\intbl a\\par}"
            "\\cell}{{\\pard\\intbl b\\par}\\cell}}\\intbl\\row}{\\trowd\\cellx4320\\cellx8640"
            "\\intbl{{{\\pard\\intbl c\\par}\\cell}{{\\pard\\intbl d\\par}\\cell}}\\intbl\\row}"
            "{\\pard after\\par}}",
            "a\tb\nc\td\nafter\n"},
        TextCase{"TableRowsWithEmptyCells",
                 "{\\rtf1\\trowd\\cellx1\\cellx2\\cellx3\\pard\\intbl\\cell b\\cell\\cell\\row"
                 "\\pard\\intbl x\\cell\\cell\\cell\\row\\pard z}",
                 "\tb\t\nx\t\t\nz"},
        TextCase{"TableCellWithTwoParagraphs",
                 "{\\rtf1\\trowd\\cellx1\\cellx2\\pard\\intbl a\\par b\\cell c\\cell\\row}",
                 "a b\tc\n"},
        TextCase{"FootnoteMarksAreNumbered",
                 "{\\rtf1 here{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Note.}. And"
                 "{\\super\\chftn}{\\*\\footnote\\chftn\\~x}.}",
                 "here1. And2."},
        TextCase{"FootnoteNumbersStartWhereTheDocumentSays", "{\\rtf1\\ftnstart5 a\\chftn}", "a5"},
        TextCase{"ListNumbersWhenTheLabelIsBlank",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\*\\listtable"
                 "{\\list{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}"
                 "{\\levelnumbers;}\\f1}\\listid7}{\\list{\\listlevel\\levelnfc0\\levelstartat1"
                 "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4"
                 "{\\leveltext\\'04\\'00.\\'01);}}{\\listlevel\\levelnfc2\\levelstartat4"
                 "{\\leveltext\\'02\\'02.;}}\\listid9}}{\\*\\listoverridetable{\\listoverride"
                 "\\listid7\\ls1}{\\listoverride\\listid9\\ls2}}"
                 "\\pard\\ls1{\\listtext\\tab}a\\par{\\listtext\\tab}b\\par"
                 "\\pard\\ls2 one\\par two\\par\\ilvl1 sub\\par sub\\par\\ilvl0 three\\par"
                 "\\ilvl2 deep\\par\\pard\\ls9 unknown list}",
                 "•\ta\n•\tb\n1.\tone\n2.\ttwo\n2.a)\tsub\n2.b)\tsub\n3.\tthree\niv.\tdeep\n"
                 "unknown list"},
        TextCase{"ListLabelGivenIsShownOnceAndCounted",
                 "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'02\\'00.;}}\\listid1}}"
                 "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                 "\\pard\\ls1{\\listtext 1.\\tab}a\\par{\\listtext\\pard\\plain 2.\\tab}b\\par c}",
                 "1.\ta\n2.\tb\n3.\tc"},
        TextCase{
            "ListsCanStartAtZero",
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelstartat0{\\leveltext\\'01\\'00;}}"
            "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1 a\\par b"
            "\\par\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart0}c\\par d}",
            "0\ta\n1\tb\n0\tc\n1\td"},
        TextCase{"OldParagraphNumbering",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                 "{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3{\\pntxta .}}a\\par"
                 "{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3{\\pntxta .}}b\\par\\pard c\\par"
                 "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxtb (}{\\pntxta )}}d\\par\\pard"
                 "{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}e\\par"
                 "\\pard{\\pntext 9.\\tab}{\\*\\pn\\pnlvlbody\\pndec}f}",
                 "III.\ta\nIV.\tb\nc\n(1)\td\n•\te\n9.\tf"},
        TextCase{"SymbolFontBytes",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fnil Wingdings;}"
                 "{\\f3\\fcharset0 Symbol;}}{\\f1 \\'b7 ab\\'b3\\u-3913 ?}{\\f2 \\'a7\\'d8}"
                 "{\\f3 \\'b7}\\u61623 ?\\'b7 a\\u945 ?}",
                 "• αβ≥•▪➢••· aα"}),
    [](const auto& info) { return std::string(info.param.name); });

// A format case: the RTF, the property to extract from each character, and the expected values in
// perCharacter's comma-separated form.
struct FormatCase
{
    const char* name;
    QByteArray rtf;
    Property property;
    const char* values; // one per character, comma separated
};

// Prints only the name. The Property member is a std::function that gtest could not print in a
// readable way.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class RtfFormat : public testing::TestWithParam<FormatCase>
{
};

// Compares one property across every visible character at once, so a single case covers where a
// format starts, ends and is restored.
TEST_P(RtfFormat, FormatsTheCharacters)
{
    const auto doc = read(GetParam().rtf);
    // On failure the document's text is printed as well, so each value in the list can be matched
    // to its character.
    EXPECT_EQ(perCharacter(*doc, GetParam().property), QString::fromUtf8(GetParam().values))
        << qPrintable(shown(*doc));
}

// In SizeInHalfPoints, \fs40 gives 20 points and \fs10 gives 5. \plain goes back to 12, and a bare
// \fs also yields 12. HugeSizeClamped expects sizes capped at 500 points, and \fs-5 shows 2, the
// smallest size allowed. In Colours, \cf0 and the out-of-range \cf9 both leave no brush, shown as
// "-".
INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfFormat,
    testing::Values(
        FormatCase{"Bold", "{\\rtf1 a\\b b\\b0 c{\\b d}e\\b f\\plain g}", kBold, "0,1,0,1,0,1,0"},
        FormatCase{"Italic", "{\\rtf1\\i a\\i0 b{\\i c}d}", kItalic, "1,0,1,0"},
        FormatCase{"Underline", "{\\rtf1 a\\ul b\\ulnone c\\ul d\\ul0 e\\uldb f}", kUnderline,
                   "0,1,0,1,0,1"},
        FormatCase{"SizeInHalfPoints", "{\\rtf1 a\\fs40 b{\\fs10 c}d\\plain e\\fs f}", kSize,
                   "12,20,5,20,12,12"},
        FormatCase{"HugeSizeClamped", "{\\rtf1\\fs99999999999999999999 a\\fs-5 b}", kSize, "500,2"},
        FormatCase{"Colours",
                   "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                   "a\\cf1 b\\cf2 c\\cf0 d\\cf9 e}",
                   kColour, "-,#ff0000,#008000,-,-"},
        FormatCase{"ColourComponentsClamped",
                   "{\\rtf1{\\colortbl;\\red999\\green-4\\blue7;}\\cf1 a}", kColour, "#ff0007"},
        FormatCase{"AutomaticColourEntry",
                   "{\\rtf1{\\colortbl\\red9\\green9\\blue9;;\\red0\\green0\\blue255;}"
                   "\\cf1 a\\cf2 b}",
                   kColour, "-,#0000ff"},
        FormatCase{"FontFamilies",
                   "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times "
                   "New Roman;}}a\\f1 b\\plain c\\f7 d}",
                   kFamily, "Arial,Times New Roman,Arial,-"},
        FormatCase{"SymbolFontsLeftToFontsWithTheCharacters",
                   "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2 Wingdings;}}"
                   "a\\f1 b\\f2 c}",
                   kFamily, "Arial,-,-"},
        FormatCase{"FontTableWithoutGroups",
                   "{\\rtf1{\\fonttbl\\f0\\fnil Foo;\\f1\\fnil Bar;}\\f1 x}", kFamily, "Bar"},
        FormatCase{"FontEntryWithoutSemicolon", "{\\rtf1{\\fonttbl{\\f3 Courier New}}\\f3 x}",
                   kFamily, "Courier New"},
        FormatCase{"DefaultFontIsDeff",
                   "{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}x}", kFamily,
                   "Courier New"},
        FormatCase{"SuperAndSubscript", "{\\rtf1 a\\super b\\sub c\\nosupersub d}", kScript,
                   "-,sup,sub,-"},
        FormatCase{"RaisedAndLowered", "{\\rtf1 a\\up6 b\\up0 c\\dn4 d\\dn0 e\\up f}", kScript,
                   "-,sup,-,sub,-,sup"},
        FormatCase{"FontNamesInTheirCharacterSet",
                   "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                   "{\\f1\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}"
                   "{\\f2\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}{\\f3 \\u23435?\\u20307?;}"
                   "{\\f4\\fcharset0 Caf\\'e9;}}\\f0 a\\f1 b\\f2 c\\f3 d\\f4 e}",
                   kFamily, "宋体,ＭＳ 明朝,Ариал,宋体,Café"},
        FormatCase{"FormatsInsideHiddenGroupsChangeNothing", "{\\rtf1 a{\\*\\foo\\b\\fs80 x}b}",
                   kBold, "0,0"}),
    [](const auto& info) { return std::string(info.param.name); });

// One letter per block, in document order: C, R, J or L.
QString alignments(const QTextDocument& doc)
{
    QString codes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The vertical flags are masked off first. Anything other than centre, right or justify,
        // including the default, then counts as L.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        codes += a == Qt::AlignHCenter   ? u'C'
                 : a == Qt::AlignRight   ? u'R'
                 : a == Qt::AlignJustify ? u'J'
                                         : u'L';
    }
    return codes;
}

// \pard resets b to left, while \qr, \qj and \ql each apply from their own paragraph onward. f
// takes the \qc written just before it, giving "CLRJLC".
TEST(RtfParagraph, AlignmentFollowsTheParagraphMarks)
{
    const auto doc =
        read("{\\rtf1\\qc a\\par\\pard b\\par\\qr c\\par\\qj d\\par\\ql e\\par\\qc f}");
    EXPECT_EQ(shown(*doc), QStringLiteral("a\nb\nc\nd\ne\nf"));
    EXPECT_EQ(alignments(*doc), QStringLiteral("CLRJLC"));
}

// \qr set inside the group covers only a's paragraph. Once the group closes, b and the empty block
// after its \par are left aligned, which makes three blocks, "RLL".
TEST(RtfParagraph, AlignmentIsPartOfTheGroup)
{
    const auto doc = read("{\\rtf1{\\qr a\\par}b\\par}");
    EXPECT_EQ(alignments(*doc), QStringLiteral("RLL"));
}

TEST(RtfParagraph, IndentsAndSpacingInTwips)
{
    // Twips convert at 15 per pixel, i.e. 96 pixels to the inch. So 720 gives 48, 360 gives 24,
    // -180 gives -12, 240 gives 16 and 120 gives 8. \pard then returns b's margin to 0.
    const auto doc = read("{\\rtf1\\li720\\ri360\\fi-180\\sb240\\sa120 a\\par\\pard b}");
    const QTextBlockFormat first = doc->begin().blockFormat();
    EXPECT_DOUBLE_EQ(first.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(first.rightMargin(), 24);
    EXPECT_DOUBLE_EQ(first.textIndent(), -12);
    EXPECT_DOUBLE_EQ(first.topMargin(), 16);
    EXPECT_DOUBLE_EQ(first.bottomMargin(), 8);
    EXPECT_DOUBLE_EQ(doc->begin().next().blockFormat().leftMargin(), 0);
}

// Lists a block's tab stops as position plus R or C, with left tabs left bare, e.g. "48 96C 192R".
QString tabStops(const QTextBlock& block)
{
    QStringList stops;
    // Stops are listed in the order the block format holds them; the expectations show them sorted
    // by position, not in source order.
    for (const QTextOption::Tab& tab : block.blockFormat().tabPositions())
        stops << QString::number(tab.position) +
                     (tab.type == QTextOption::RightTab    ? QStringLiteral("R")
                      : tab.type == QTextOption::CenterTab ? QStringLiteral("C")
                                                           : QString());
    return stops.join(QLatin1Char(' '));
}

TEST(RtfParagraph, TabStopsInTwips)
{
    // \tqr and \tqc qualify the following \tx. The stops carry into b and are dropped by \pard.
    // The table row gives the seventh block and the empty block after \row the eighth.
    const auto doc = read("{\\rtf1\\tx720\\tqr\\tx2880\\tqc\\tx1440 a\\par b\\par\\pard c\\par"
                          "\\fi-360\\li720 d\\par\\tx500 e\\par\\pard\\fi-360\\li720\\tx1000 f\\par"
                          "\\trowd\\trgaph120\\cellx1440\\cellx2880\\cellx4320\\pard\\intbl x\\cell"
                          "\\cell\\cell\\row}");
    QStringList stops;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        stops << tabStops(b);
    // In pixels from where the first line starts. The hanging indent is a stop unless one
    // comes before it; a row's cells start after the gap.
    EXPECT_EQ(stops, QStringList({"48 96C 192R", "48 96C 192R", "", "24", "9.33333", "24 42.6667",
                                  "104 200", "104 200"}));
}

TEST(RtfParagraph, BulletTextStartsAtTheHangingIndent)
{
    const auto doc =
        read("{\\rtf1\\fi-360\\li720 \\bullet\\tab Text\\par\\pard\\fi-360\\li2880 \\bullet\\tab "
             "Text}");
    // A width must be set and size() called before the blocks have laid-out lines to measure.
    doc->setTextWidth(600);
    (void)doc->size(); // lays the document out
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLine line = b.layout()->lineAt(0);
        ASSERT_TRUE(line.isValid());
        // Where "Text" starts, against where the paragraph's first line starts.
        const double textStart = line.cursorToX(2);
        EXPECT_NEAR(textStart - line.cursorToX(0), 24, 0.5) << qPrintable(b.text());
    }
}

TEST(RtfParagraph, EmptyParagraphKeepsItsSize)
{
    // An empty line between two headings is as high as the text around it.
    const auto doc = read("{\\rtf1\\fs48 a\\par\\par b}");
    // \fs48 is 24 points. The empty middle block must carry that size in its own char format,
    // since it has no characters whose format could set its height.
    EXPECT_DOUBLE_EQ(doc->begin().next().charFormat().fontPointSize(), 24);
}

// Global because a QtMessageHandler is a plain function pointer, so the handler can only be a
// captureless lambda with nowhere else to store messages.
QStringList warningsSeen;

// \fs1 is half a point. The reader is expected to raise it to 2 for plain, superscript and
// subscript alike.
TEST(RtfDocument, TinySuperscriptLaysOutWithoutWarnings)
{
    // Qt draws super- and subscripts at 2/3 of the size, in whole points: below 2 points the
    // font would get no size at all.
    warningsSeen.clear();
    // Captures every Qt message, whatever its type, while the document is parsed and laid out.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warningsSeen << text; });
    const auto doc = read("{\\rtf1\\fs1 a\\super x\\sub y}");
    doc->setTextWidth(300);
    // Warnings about font sizes would show up during layout, which this call forces.
    doc->size();
    // The previous handler is restored before any expectation, so later tests log normally even if
    // one of these checks fails.
    qInstallMessageHandler(previous);
    EXPECT_EQ(perCharacter(*doc, kSize), QStringLiteral("2,2,2"));
    EXPECT_TRUE(warningsSeen.isEmpty()) << qPrintable(warningsSeen.join(QLatin1Char('\n')));
}

TEST(RtfDocument, ReplacesThePreviousContent)
{
    QTextDocument doc;
    // Calling readRtf twice on one document must leave only the second file's text.
    readRtf("{\\rtf1 first}", doc);
    readRtf("{\\rtf1 second}", doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("second"));
    // An empty undo stack shows that loading is not recorded as an edit the user could undo.
    EXPECT_FALSE(doc.isUndoAvailable());
}

// Damaged files: what could be read is shown, nothing else happens.

INSTANTIATE_TEST_SUITE_P(
    Damaged, RtfText,
    testing::Values(
        TextCase{"Truncated", "{\\rtf1 Hello \\b wor", "Hello wor"},
        TextCase{"TruncatedInsideEscape", "{\\rtf1 ab\\'4", "ab"},
        TextCase{"TruncatedAfterBackslash", "{\\rtf1 ab\\", "ab"},
        TextCase{"TruncatedInsideWord", "{\\rtf1 ab\\pa", "ab"},
        TextCase{"BrokenEscape", "{\\rtf1 ab\\'zz\\'4z}", "abzzz"},
        TextCase{"ExtraClosingBraces", "{\\rtf1 a}}}} b", "a"},
        TextCase{"UnclosedGroups", "{\\rtf1 {{{a{\\b b", "ab"},
        TextCase{"UnterminatedFontTable", "{\\rtf1{\\fonttbl{\\f0 Arial;", ""},
        TextCase{"UnterminatedHiddenGroup", "{\\rtf1 a{\\*\\x b", "a"},
        TextCase{"NulBytes", QByteArray("{\\rtf1 a\0b}", 11), "ab"},
        TextCase{"HugeUnicode", "{\\rtf1 \\u99999999999?b}",
                 "\xEF\xBF\xBD"
                 "b"},
        TextCase{"HugeSkipCountClamped", "{\\rtf1\\uc99999 \\u233 abcdefghijklmnopqrstu}",
                 "éqrstu"},
        TextCase{"HugeBinaryLength", "{\\rtf1 a\\bin99999999999 bcd}", "a"},
        TextCase{"NegativeBinaryLength", "{\\rtf1 a\\bin-5 bcd}", "abcd"},
        TextCase{"VeryLongControlWord",
                 "{\\rtf1 a\\" + QByteArray(100000, 'x') + "99999999999999 b}", "ab"},
        TextCase{"DeepNesting",
                 "{\\rtf1 " + QByteArray(10000, '{') + "x" + QByteArray(10000, '}') + "y}", "xy"},
        TextCase{"DeepNestingNeverClosed", "{\\rtf1 " + QByteArray(10000, '{') + "x", "x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtfDamaged, DeepNestingRestoresTheOuterFormat)
{
    // Builds 10000 nested groups, each turning bold on and setting 30 points. All of them then
    // close before "y".
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 10000; ++i)
        rtf += "{\\b\\fs60 ";
    rtf += "x" + QByteArray(10000, '}') + "y}";
    const auto doc = read(rtf);
    EXPECT_EQ(shown(*doc), QStringLiteral("xy"));
    // x gets the innermost format. y must get the outermost one back, not bold and 12 points, so
    // every one of the 10000 saved states has to be restored.
    EXPECT_EQ(perCharacter(*doc, kBold), QStringLiteral("1,0"));
    EXPECT_EQ(perCharacter(*doc, kSize), QStringLiteral("30,12"));
}

TEST(RtfDamaged, BinaryGarbageNeverBreaksTheReader)
{
    // A fixed seed means the same 300 inputs are produced on every run, so a failing round number
    // can be replayed.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    // The last entry of the alphabet is the string's terminating NUL; sizeof - 1 below keeps it
    // out of the draw.
    const char alphabet[] = "{}\\'*bu0123456789-;abcdef \r\n";
    for (int round = 0; round < 300; ++round) {
        QByteArray rtf = "{\\rtf1 ok ";
        // Even rounds use only characters that RTF gives meaning to, so they reach deep into the
        // parser. Odd rounds use arbitrary bytes, NUL and high bytes included.
        const bool rtfLike = round % 2 == 0; // half of them made of RTF's own characters
        for (int i = 0; i < 2000; ++i)
            rtf += rtfLike ? alphabet[byte(random) % (sizeof alphabet - 1)]
                           : static_cast<char>(byte(random));
        const auto doc = read(rtf);
        doc->setTextWidth(400);
        // Laying out checks that the parsed result can be drawn, not only that parsing returns.
        EXPECT_GT(doc->size().height(), 0); // lays the result out, as the help panel does
        // The fixed header "{\rtf1 ok " must always survive whatever follows it.
        EXPECT_TRUE(shown(*doc).startsWith(QStringLiteral("ok"))) << round;
        // characterCount includes the document's final paragraph separator. The 10 header bytes
        // produce at most "ok" plus a space, so the document can never hold more characters than
        // the input has bytes.
        EXPECT_LE(doc->characterCount(), rtf.size());
    }
}

// Cutting a file anywhere shows the beginning of its text and nothing else.
void expectPrefixes(const QByteArray& rtf, int step)
{
    // The text of the complete file, which every cut copy is checked against.
    const QString whole = shown(*read(rtf));
    // Cuts begin at 5 bytes and advance by step. With step 13 they fall at 5, 18, 31 and so on,
    // and the whole file is included only when its length lands on one of them.
    for (int cut = 5; cut <= rtf.size(); cut += step) {
        const QString part = shown(*read(rtf.left(cut)));
        // On failure the cut length and the last 40 characters of that text are printed, to find
        // where the cut copy went past the whole one.
        EXPECT_TRUE(whole.startsWith(part)) << cut << ": " << qPrintable(part.right(40));
    }
}

TEST(RtfDamaged, TruncatedRtfShowsAPrefixOfTheWholeText)
{
    // Step 1 cuts this file at every byte from the fifth on, so truncation inside escapes, control
    // words, groups and tables is each covered.
    expectPrefixes("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
                   "\\pard\\qc\\b\\fs32\\cf1 Title\\par\\pard\\plain\\fs20 Caf\\'e9 "
                   "{\\i and} \\u8364? tea\\line more\\tab text\\par}",
                   1);
}

TEST(RtfDamaged, FuzzCorpusReadsAndLaysOut)
{
    // The fuzzer's seeds and the inputs it found trouble with, kept for good.
    const QDir corpus(QStringLiteral(TESSAROO_RTF_CORPUS));
    // Every regular file in the folder given by TESSAROO_RTF_CORPUS is read, whatever its name or
    // extension.
    const QStringList files = corpus.entryList(QDir::Files);
    // Fails if the folder is empty or missing, so the loop cannot pass by reading nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray rtf = file.readAll();
        const auto doc = read(rtf);
        // The same width the help panel uses is assumed here, so layout runs the way it does when
        // shown.
        doc->setTextWidth(494);
        EXPECT_GT(doc->size().height(), 0) << qPrintable(name);
        // The +1 allows for the final paragraph separator every document has; an empty file gives
        // a count of 1 against a size of 0.
        EXPECT_LE(doc->characterCount(), rtf.size() + 1) << qPrintable(name);
    }
}

// Files other programs wrote, each against the text a word processor shows for it (tables as
// rows of tab-separated cells, list labels followed by a tab, footnotes left out).
TEST(RtfWriters, TextMatchesTheWordProcessorsReading)
{
    // Each .rtf file in the folder is paired with a .txt file of the same name holding the
    // expected text.
    const QDir folder(QStringLiteral(TESSAROO_TEST_DATA "/rtf"));
    const QStringList files = folder.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    // At least five pairs are required, so a missing or incomplete data folder fails instead of
    // passing with nothing to check.
    ASSERT_GE(files.size(), 5);
    for (const QString& name : files) {
        QFile rtf(folder.filePath(name));
        // QString(name) copies the name first, because replace changes the string it is called on
        // and name is const.
        QFile reference(
            folder.filePath(QString(name).replace(QLatin1String(".rtf"), QLatin1String(".txt"))));
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly)) << qPrintable(name);
        ASSERT_TRUE(reference.open(QIODevice::ReadOnly)) << qPrintable(reference.fileName());
        // toPlainText is used here, not shown(), so no-break spaces become spaces and line breaks
        // become \n, as in a plain reference file.
        const auto doc = read(rtf.readAll());
        // Empty paragraphs at the end show nothing.
        QString text = doc->toPlainText();
        // Trailing newlines are trimmed from both sides, so empty paragraphs at the end of either
        // text do not count as a difference.
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        QString expected = QString::fromUtf8(reference.readAll());
        while (expected.endsWith(QLatin1Char('\n')))
            expected.chop(1);
        EXPECT_EQ(text, expected) << qPrintable(name);
    }
}

// The help file shipped with the program.
class HelpFile : public testing::Test
{
protected:
    static QByteArray bytes()
    {
        // The path comes from TESSAROO_HELP_SOURCE; when the file cannot be opened, an empty array
        // is returned instead.
        QFile file(QStringLiteral(TESSAROO_HELP_SOURCE));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(HelpFile, ReadsWithItsHeadings)
{
    const QByteArray rtf = bytes();
    // Stops here if the help file was not found or is empty.
    ASSERT_FALSE(rtf.isEmpty());
    const auto doc = read(rtf);
    QStringList headings;
    // A block counts as a heading when it has text and its first character is bold and at least 13
    // points.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        // Moving one character on makes charFormat return the format of the block's first
        // character, not of whatever precedes the block.
        c.movePosition(QTextCursor::NextCharacter);
        if (!b.text().isEmpty() && c.charFormat().fontWeight() >= QFont::Bold &&
            c.charFormat().fontPointSize() >= 13)
            headings << b.text();
    }
    for (const char* heading :
         {"Tessaroo Help", "Making a label in five steps", "Label models and the two pictures",
          "Positions and sizes", "The toolbar", "Calibrating your printer", "JPEG pictures",
          "Parameter files (.clb)", "The text editor", "The gradient tool"})
        EXPECT_TRUE(headings.contains(QString::fromUtf8(heading))) << heading;
    // The help file's first block, its title, must be centred.
    EXPECT_EQ(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(HelpFile, TruncatedCopyShowsThePrefix)
{
    // Cuts the help file every 13 bytes, far fewer reads than step 1 would need on a file this
    // size.
    expectPrefixes(bytes(), 13);
}

TEST_F(HelpFile, NamesEveryButtonAndShowsNoMarkup)
{
    const auto doc = read(bytes());
    const QString text = doc->toPlainText();
    // Every label must appear in the document's text as given here, including spacing and
    // punctuation such as "Open as ...".
    for (const char* name : {"Open as ...",
                             "Save as ...",
                             "Resolution / DPI",
                             "Print now",
                             "Calibrate",
                             "Converter : JPG to BMP ...",
                             "Gradient ...",
                             "Reduce",
                             "Help",
                             "Close",
                             "Text Editor",
                             "Apply",
                             "Accept",
                             "Reset",
                             "Cancel",
                             "Save ...",
                             "Tabs",
                             "Picture N°1",
                             ".clb",
                             "decimal",
                             "comma",
                             "Pixels",
                             "Stretch pictures"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    // No RTF syntax or font-table text may leak into the text. The last entry is the replacement
    // character, as in LoneSurrogateIsReplaced, so no character may have failed to decode.
    for (const char* markup : {"\\", "{", "}", "fonttbl", "Arial;", "\xEF\xBF\xBD"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(markup))) << markup;
}

TEST_F(HelpFile, BodyTextIsTenPointsAndUsesColours)
{
    const auto doc = read(bytes());
    int tenPoint = 0, coloured = 0, characters = 0;
    const QString text = doc->toRawText();
    // Only visible characters are counted; paragraph separators are skipped, as in perCharacter.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QChar::ParagraphSeparator)
            continue;
        const QTextCharFormat f = formatOf(*doc, i);
        ++characters;
        // Points are compared exactly, so 10 only matches when the reader gives exactly ten points
        // for the body text.
        tenPoint += f.fontPointSize() == 10;
        coloured += f.hasProperty(QTextFormat::ForegroundBrush);
    }
    // Integer arithmetic: with 1000 characters, more than 800 must be 10 points.
    EXPECT_GT(tenPoint, characters * 8 / 10);
    // At least one character must carry a foreground brush, so the file's colour table is in use.
    EXPECT_GT(coloured, 0);
}

} // namespace
