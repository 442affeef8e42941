// SPDX-License-Identifier: GPL-3.0-or-later
// Character and paragraph formats of the RTF reader, the control words that set them, and the
// text document formats they become.
#include "formats/RtfFormats.h"

#include "formats/RtfLists.h"

#include <algorithm>

namespace tessaroo::rtf {

namespace {

// A damaged file cannot make the table or the names grow without end.
constexpr std::size_t kMaxFonts = 4096;
constexpr std::size_t kMaxFontName = 200;

// One twip is 1/1440 inch; the document lays out at 96 pixels per inch.
constexpr double kPixelsPerTwip = 96.0 / 1440.0;

// Tab stops: the paragraph's own, the hanging indent (where a list's text starts) unless a
// stop comes before it, and the columns of a table row. They are set from the left margin;
// the layout measures them in pixels from where the first line starts.
QList<QTextOption::Tab> tabStops(const ParagraphFormat& p, const std::vector<int>& cellStarts)
{
    // Positions arrive in twips from the left margin. With a hanging indent such as \li720\fi-360,
    // the first line starts at 360. A stop is then added at 720 unless the paragraph already has
    // one strictly between 360 and 720.
    std::vector<QTextOption::Tab> stops = p.tabs;
    const int first = p.leftIndent + p.firstIndent;
    if (p.firstIndent < 0 &&
        std::none_of(stops.begin(), stops.end(), [&](const QTextOption::Tab& t) {
            return t.position > first && t.position < p.leftIndent;
        }))
        stops.emplace_back(p.leftIndent, QTextOption::LeftTab);
    if (p.inTable)
        for (const int start : cellStarts)
            stops.emplace_back(start, QTextOption::LeftTab);
    // After sorting, each stop is moved so the first line's start is zero and converted to pixels,
    // and stops at or before that start are dropped. In the example above, 720 becomes (720 - 360)
    // × 96/1440 = 24 pixels.
    std::sort(stops.begin(), stops.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab t : stops) {
        t.position = (t.position - first) * kPixelsPerTwip;
        if (t.position > 0)
            tabs.append(t);
    }
    return tabs;
}

} // namespace

// Returns false for any word that is not a paragraph word, so the caller can try the character
// words next. Measures are clamped in twips: indents to 14400, which is ten inches.
bool setParagraphWord(ParagraphFormat& p, std::string_view w, bool has, int value)
{
    // \pard resets everything, tab stops and list included. \intbl with no parameter, or with a
    // nonzero one, sets the table flag.
    if (w == "ql" || w == "qc" || w == "qr" || w == "qj")
        p.alignment = w == "qc"   ? Qt::AlignHCenter
                      : w == "qr" ? Qt::AlignRight
                      : w == "qj" ? Qt::AlignJustify
                                  : Qt::AlignLeft;
    else if (w == "pard")
        p = {};
    else if (w == "li")
        p.leftIndent = std::clamp(value, 0, 14400);
    else if (w == "ri")
        p.rightIndent = std::clamp(value, 0, 14400);
    else if (w == "fi")
        p.firstIndent = std::clamp(value, -14400, 14400);
    else if (w == "sb")
        p.spaceBefore = std::clamp(value, 0, 2880);
    else if (w == "sa")
        p.spaceAfter = std::clamp(value, 0, 2880);
    else if (w == "intbl")
        p.inTable = !has || value != 0;
    else if (w == "ls")
        p.list = value;
    else if (w == "ilvl")
        p.listLevel = std::clamp(value, 0, kListLevels - 1);
    else if (w == "tqr" || w == "tqc" || w == "tqdec")
        p.nextTabType = w == "tqr"   ? QTextOption::RightTab
                        : w == "tqc" ? QTextOption::CenterTab
                                     : QTextOption::DelimiterTab;
    else if (w == "tx") {
        // A tab-type word applies only to the next \tx, since the type resets after each stop,
        // even a stop dropped because kMaxTabs was reached. Every stop carries '.' as its
        // delimiter.
        if (p.tabs.size() < kMaxTabs)
            p.tabs.emplace_back(std::clamp(value, 0, 31680), p.nextTabType, QLatin1Char('.'));
        p.nextTabType = QTextOption::LeftTab;
    } else
        return false;
    return true;
}

// A word with no parameter, or with a nonzero one, turns a flag on, so \b sets bold and \b0 clears
// it. Every underline variant becomes a plain underline, and \plain resets all character
// properties. \fs with no parameter means 24 half-points, which is 12 points.
void setCharacterWord(CharacterFormat& c, std::string_view w, bool has, int value)
{
    const bool on = !has || value != 0;
    if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulwave" ||
        w == "ulth")
        c.underline = on;
    else if (w == "ulnone")
        c.underline = false;
    else if (w == "b")
        c.bold = on;
    else if (w == "i")
        c.italic = on;
    else if (w == "strike")
        c.strike = on;
    else if (w == "v")
        c.hidden = on;
    else if (w == "super" || w == "sub" || w == "nosupersub")
        c.script = w == "super" ? 1 : w == "sub" ? -1 : 0;
    else if (w == "up" || w == "dn") // raised or lowered by N half-points, 3 points if none
        c.script = !on ? 0 : w == "up" ? 1 : -1;
    else if (w == "f")
        c.font = value;
    else if (w == "fs") // from 2 points: super- and subscripts are drawn at 2/3 of the size
        c.halfPoints = has ? std::clamp(value, 4, 1000) : 24;
    else if (w == "cf")
        c.color = value;
    else if (w == "plain")
        c = {};
}

// The point size is half the half-points, so \fs21 gives 10.5. An empty family or an invalid
// colour leaves that property unset in the format.
QTextCharFormat textCharFormat(const CharacterFormat& c, const QString& family, const QColor& color)
{
    QTextCharFormat f;
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    f.setFontPointSize(c.halfPoints / 2.0);
    if (c.script != 0)
        f.setVerticalAlignment(c.script > 0 ? QTextCharFormat::AlignSuperScript
                                            : QTextCharFormat::AlignSubScript);
    if (!family.isEmpty())
        f.setFontFamilies(QStringList{family});
    if (color.isValid())
        f.setForeground(color);
    return f;
}

// Each twip measure becomes pixels at 96/1440, so \li1440 gives a 96-pixel left margin and \sb240
// a 16-pixel top margin.
QTextBlockFormat textBlockFormat(const ParagraphFormat& p, const std::vector<int>& cellStarts)
{
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    f.setLeftMargin(p.leftIndent * kPixelsPerTwip);
    f.setRightMargin(p.rightIndent * kPixelsPerTwip);
    f.setTextIndent(p.firstIndent * kPixelsPerTwip);
    f.setTopMargin(p.spaceBefore * kPixelsPerTwip);
    f.setBottomMargin(p.spaceAfter * kPixelsPerTwip);
    f.setTabPositions(tabStops(p, cellStarts));
    return f;
}

// Clears only the pending name. Fonts already read, and the current number and charset, are kept.
void FontTable::begin()
{
    m_bytes.clear();
    m_name.clear();
}

void FontTable::word(std::string_view w, int value, CodePages& pages, int documentPage)
{
    if (w == "f") {
        if (!m_bytes.empty() || !m_name.isEmpty())
            commit(pages, documentPage);
        m_number = value;
        m_charset = -1;
    } else if (w == "fcharset") {
        m_charset = value;
    } else if (w == "u") {
        decodeName(pages, documentPage);
        if (m_name.size() < qsizetype(kMaxFontName))
            m_name += QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value));
    }
}

void FontTable::byte(unsigned char c, bool escaped, CodePages& pages, int documentPage)
{
    // An unescaped ';' ends the entry, while an escaped one is kept as a byte of the name. Bytes
    // past kMaxFontName are dropped.
    if (c == ';' && !escaped)
        commit(pages, documentPage);
    else if (m_bytes.size() < kMaxFontName)
        m_bytes += static_cast<char>(c);
}

void FontTable::end(CodePages& pages, int documentPage)
{
    // Commits a last entry whose ';' never came. An empty pending name adds nothing.
    if (!m_bytes.empty() || !m_name.isEmpty())
        commit(pages, documentPage);
}

const Font* FontTable::find(int number) const
{
    const auto it = m_fonts.find(number);
    return it != m_fonts.end() ? &it->second : nullptr;
}

void FontTable::decodeName(CodePages& pages, int documentPage)
{
    // The font's own charset picks the page when charsetCodePage knows it. Otherwise the -1 it
    // returns sends the decoding to the document's page.
    const int page = charsetCodePage(m_charset);
    m_name += pages.decode(m_bytes, page > 0 ? page : documentPage);
    m_bytes.clear();
}

void FontTable::commit(CodePages& pages, int documentPage)
{
    decodeName(pages, documentPage);
    // Once the table holds kMaxFonts entries, new numbers are dropped, but an existing number can
    // still be redefined. A repeated number replaces the earlier font. The name is trimmed before
    // the symbol test, so " Symbol" still counts as Symbol.
    if (m_fonts.size() < kMaxFonts || m_fonts.count(m_number)) {
        const QString name = m_name.trimmed();
        m_fonts[m_number] = {name, m_charset, symbolFont(m_charset, name)};
    }
    m_name.clear();
}

} // namespace tessaroo::rtf
