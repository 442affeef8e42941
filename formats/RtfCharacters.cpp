// SPDX-License-Identifier: GPL-3.0-or-later
// Characters of the RTF reader: code pages, symbol fonts, named characters and list numbers.
#include "formats/RtfCharacters.h"

#include <utility>

namespace tessaroo::rtf {

int charsetCodePage(int charset)
{
    static constexpr std::pair<int, int> kPages[] = {
        {77, 10000}, {128, 932},  {129, 949},  {134, 936},  {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
        {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 437}};
    for (const auto& [set, page] : kPages)
        if (set == charset)
            return page;
    return -1;
}

QByteArray codePageName(int page)
{
    // The nine pages 1250 to 1258 and 874 are named by rule, so 1251 becomes "windows-1251". Other
    // pages come from the table below, and any page missing from both gives an empty name, which
    // CodePages::decode reads as 1252.
    if ((page >= 1250 && page <= 1258) || page == 874)
        return "windows-" + QByteArray::number(page);
    static constexpr std::pair<int, const char*> kNames[] = {
        {437, "IBM437"},      {850, "IBM850"}, {932, "Shift_JIS"},   {936, "GBK"},
        {949, "windows-949"}, {950, "Big5"},   {10000, "macintosh"}, {65001, "UTF-8"}};
    for (const auto& [number, name] : kNames)
        if (number == page)
            return name;
    return {};
}

QString decode1252(std::string_view bytes)
{
    // Only bytes 0x80 to 0x9F are looked up, in kHigh at index u - 0x80, with five of them mapped
    // to U+FFFD. Every other byte becomes the code point of the same value, so 0xE9 gives U+00E9.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    // The page has one character per byte, so the reservation is exact.
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text += QChar(u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : char16_t(u));
    }
    return text;
}

// The name is tested first, so a Wingdings font (or "Wingdings 2", which shares the prefix) stays
// Wingdings even with charset 2. A font named Symbol in any case counts as Symbol whatever its
// charset.
SymbolFont symbolFont(int charset, const QString& name)
{
    if (name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive))
        return SymbolFont::Wingdings;
    if (charset == 2 || name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        return SymbolFont::Symbol;
    return SymbolFont::None;
}

char16_t symbolCharacter(SymbolFont font, char16_t code)
{
    // Word writes a symbol font's bytes as the private-use characters U+F020 to U+F0FF.
    if (code >= 0xF020 && code <= 0xF0FF) {
        // U+F041 becomes 0x41 here. A font that is no symbol font then reads it through the Symbol
        // table, while a Wingdings font keeps its own.
        code -= 0xF000;
        if (font == SymbolFont::None)
            font = SymbolFont::Symbol;
    }
    // Control bytes below 0x20 draw nothing, and neither do codes above 0xFF, including
    // private-use codes outside U+F020 to U+F0FF.
    if (code < 0x20 || code > 0xFF)
        return 0;
    if (font == SymbolFont::Symbol) {
        // The Symbol font from 0x20 on; U+FFFF where it draws nothing.
        static constexpr char16_t kSymbol[] =
            u" !∀#∃%&∋()∗+,−./"
            u"0123456789:;<=>?"
            u"≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟ"
            u"ΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_"
            u"‾αβχδεφγηιϕκλμνο"
            u"πθρστυϖωξψζ{|}∼\uFFFF"
            u"\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF"
            u"\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF"
            u"\uFFFF\uFFFF\uFFFF\uFFFF"
            u"€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓"
            u"°±″≥×∝∂•÷≠≡≈…⏐⎯↵"
            u"ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉"
            u"∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓"
            u"◊〈®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪"
            u"\uFFFF〉∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭\uFFFF";
        // The string has one entry per byte from 0x20 to 0xFF, 224 in all, plus its terminating
        // null. After the range check above, code - 0x20 always lands inside it.
        static_assert(sizeof kSymbol / sizeof kSymbol[0] == 224 + 1);
        const char16_t c = kSymbol[code - 0x20];
        return c == 0xFFFF ? 0 : c;
    }
    // Only the listed bytes map, and any other Wingdings byte falls through to 0. The None font
    // reaches this point only for codes outside the private-use range, and also gives 0.
    if (font == SymbolFont::Wingdings) {
        // The Wingdings shapes word processors use as list bullets.
        static constexpr std::pair<char16_t, char16_t> kWingdings[] = {
            {0x6C, u'●'}, {0x6E, u'■'}, {0x71, u'❑'}, {0x76, u'❖'}, {0x77, u'⬥'},
            {0x9F, u'•'}, {0xA7, u'▪'}, {0xA8, u'◻'}, {0xD8, u'➢'}, {0xFC, u'✓'}};
        for (const auto& [byte, ch] : kWingdings)
            if (byte == code)
                return ch;
    }
    return 0;
}

// Page 1252 and pages without a name never touch the map. Each other page builds its
// QStringDecoder on first use and keeps it for later calls. The decoder is stateless, so a
// multibyte sequence cut off at the end of one call is not carried into the next.
QString CodePages::decode(std::string_view bytes, int page)
{
    if (page == 1252)
        return decode1252(bytes);
    const QByteArray name = codePageName(page);
    if (name.isEmpty())
        return decode1252(bytes);
    auto decoder = m_decoders.find(page);
    if (decoder == m_decoders.end())
        decoder =
            m_decoders
                .emplace(page, QStringDecoder(name.constData(), QStringDecoder::Flag::Stateless))
                .first;
    // A decoder Qt could not create stays in the map as invalid, so every later call for that page
    // goes straight to 1252 without trying again.
    if (!decoder->second.isValid())
        return decode1252(bytes);
    return decoder->second.decode(QByteArrayView(bytes.data(), bytes.size()));
}

// A linear search with exact, case-sensitive matching; any word not in the table gives 0.
char16_t namedCharacter(std::string_view w)
{
    static constexpr std::pair<std::string_view, char16_t> kNamed[] = {
        {"tab", u'\t'},         {"line", u'\u2028'},      {"emdash", u'\u2014'},
        {"endash", u'\u2013'},  {"emspace", u'\u2003'},   {"enspace", u'\u2002'},
        {"qmspace", u'\u2005'}, {"bullet", u'\u2022'},    {"lquote", u'\u2018'},
        {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"zwj", u'\u200D'},     {"zwnj", u'\u200C'}};
    for (const auto& [name, ch] : kNamed)
        if (name == w)
            return ch;
    return 0;
}

// A high surrogate followed by a low one is copied as a pair, and the index then skips the low
// half. A lone half of either kind becomes U+FFFD. Any other character below U+0020 except tab is
// dropped, so "a\nb" becomes "ab", while U+2028 is kept.
QString cleaned(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (c.unicode() >= 0x20 || c == u'\t') {
            out += c;
        }
    }
    return out;
}

// Codes not listed, including 0 and negative values, count in decimal. Codes 23 and 255 print no
// number.
NumberStyle levelNumberStyle(int code)
{
    switch (code) {
    case 1:
        return NumberStyle::UpperRoman;
    case 2:
        return NumberStyle::LowerRoman;
    case 3:
        return NumberStyle::UpperLetter;
    case 4:
        return NumberStyle::LowerLetter;
    case 22:
        return NumberStyle::DecimalZero;
    case 23: // a bullet: the level's text holds it
    case 255:
        return NumberStyle::None;
    default:
        return NumberStyle::Decimal;
    }
}

QString formatNumber(int number, NumberStyle style)
{
    switch (style) {
    case NumberStyle::None:
        return {};
    case NumberStyle::DecimalZero:
        // Only 0 to 9 gain a leading zero: 7 gives "07", while 12 stays "12" and -3 stays "-3".
        return number < 10 && number >= 0 ? QLatin1Char('0') + QString::number(number)
                                          : QString::number(number);
    case NumberStyle::UpperRoman:
    case NumberStyle::LowerRoman: {
        // Roman numerals are written only from 1 to 3999. Zero, negatives and 4000 or more fall
        // back to decimal.
        if (number <= 0 || number >= 4000)
            return QString::number(number);
        static constexpr std::pair<int, const char*> kRoman[] = {
            {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
            {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
        QString text;
        // Greedy subtraction from the largest value. For example, 1994 takes M, then CM, then XC,
        // then IV, giving "MCMXCIV".
        for (const auto& [value, letters] : kRoman)
            for (; number >= value; number -= value)
                text += QLatin1String(letters);
        return style == NumberStyle::LowerRoman ? text.toLower() : text;
    }
    case NumberStyle::UpperLetter:
    case NumberStyle::LowerLetter: {
        if (number <= 0)
            return QString::number(number);
        // 27 is "AA", 53 "BB": the letter repeats, as word processors count.
        const QChar letter(u'A' + (number - 1) % 26);
        // The repeat count is capped at 20 letters. So 600 gives twenty copies of "B", not the
        // twenty-four the counting rule would give.
        const QString text(std::min((number - 1) / 26 + 1, 20), letter);
        return style == NumberStyle::LowerLetter ? text.toLower() : text;
    }
    case NumberStyle::Decimal:
        break;
    }
    return QString::number(number);
}

} // namespace tessaroo::rtf
