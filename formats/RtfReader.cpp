// SPDX-License-Identifier: GPL-3.0-or-later
// A small reader of rich text (RTF) into a text document: a tokenizer and a stack of group states.
#include "formats/RtfReader.h"

#include "formats/RtfTokenizer.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaroo {

namespace {

using rtf::Token;
using rtf::Tokenizer;

// Limits that keep damaged files cheap. Groups nested deeper than kMaxDepth share the state of
// the deepest one; the tables and the values taken from control words are clamped.
constexpr std::size_t kMaxDepth = 200;
constexpr std::size_t kMaxTableEntries = 4096;
constexpr std::size_t kMaxFontName = 200;

// One twip is 1/1440 inch; the document lays out at 96 pixels per inch.
constexpr double kPixelsPerTwip = 96.0 / 1440.0;

enum class Destination { Text, FontTable, ColorTable, Skip };

// Character formatting, reset by \plain.
struct CharacterFormat
{
    bool bold = false, italic = false, underline = false, strike = false;
    int script = 0; // 1 superscript, -1 subscript
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    int color = 0; // 0: the automatic colour
};

// Paragraph formatting, reset by \pard. Indents and spacing are in twips.
struct ParagraphFormat
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
};

// Everything a group inherits from its parent and loses when it closes.
struct GroupState
{
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    CharacterFormat character;
    ParagraphFormat paragraph;
};

struct Font
{
    QString name;
    int charset = -1;
};

// Destinations whose content is not shown: document properties, styles, pictures, page
// decorations, field instructions and the tables of lists and revisions.
bool isHiddenDestination(std::string_view w)
{
    static constexpr std::string_view kHidden =
        " info stylesheet pict header headerl headerr headerf footer footerl footerr footerf"
        " footnote annotation object objdata fldinst themedata listtable listoverridetable"
        " colorschememapping latentstyles datastore rsidtbl generator xmlnstbl revtbl filetbl"
        " pgdsctbl bkmkstart bkmkend comment nonshppict shpinst template userprops docvar pn"
        " falt panose atnid ";
    if (w.empty())
        return false;
    std::string key = " ";
    key.append(w).append(" ");
    return kHidden.find(key) != std::string_view::npos;
}

// Characters named by a control word of their own.
char16_t namedCharacter(std::string_view w)
{
    static constexpr std::pair<std::string_view, char16_t> kNamed[] = {
        {"tab", u'\t'},          {"cell", u'\t'},        {"line", u'\u2028'},
        {"emdash", u'\u2014'},   {"endash", u'\u2013'},  {"emspace", u'\u2003'},
        {"enspace", u'\u2002'},  {"qmspace", u'\u2005'}, {"bullet", u'\u2022'},
        {"lquote", u'\u2018'},   {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
        {"rdblquote", u'\u201D'}};
    for (const auto& [name, ch] : kNamed)
        if (name == w)
            return ch;
    return 0;
}

// The code page of a font's \fcharset; -1 keeps the document's code page.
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

// Windows-1252, the code page of nearly every RTF file, needs no conversion library.
QString decode1252(std::string_view bytes)
{
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text += QChar(u >= 0x80 && u < 0xA0 ? kHigh[u - 0x80] : char16_t(u));
    }
    return text;
}

// Drops control characters and replaces halves of broken surrogate pairs, which \uN and
// foreign code pages can produce.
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

class Reader
{
public:
    Reader(const QByteArray& data, QTextDocument& document)
        : m_tokens(data), m_cursor(&document), m_stack(1)
    {
    }

    void run()
    {
        m_cursor.beginEditBlock(); // one layout at the end instead of one per insertion
        for (;;) {
            const Token t = m_tokens.next();
            switch (t.kind) {
            case Token::End:
                return finish();
            case Token::GroupStart:
                groupStart();
                break;
            case Token::GroupEnd:
                if (groupEnd())
                    return finish();
                break;
            case Token::Word:
                word(t.word, t.hasParameter, t.parameter);
                break;
            case Token::Symbol:
                symbol(t.ch);
                break;
            case Token::Byte:
            case Token::HexByte:
                byte(t.ch, t.kind == Token::HexByte);
                break;
            }
        }
    }

private:
    GroupState& state() { return m_stack.back(); }

    void groupStart()
    {
        m_skip = 0;
        if (m_stack.size() < kMaxDepth)
            m_stack.push_back(m_stack.back());
        else
            ++m_overflow;
    }

    // Returns true when the outermost group closed: the document ends there.
    bool groupEnd()
    {
        m_skip = 0;
        flush();
        if (state().destination == Destination::FontTable && !m_fontName.empty())
            commitFont(); // the last entry of a table may lack its semicolon
        if (m_overflow > 0) {
            --m_overflow;
            return false;
        }
        if (m_stack.size() > 1)
            m_stack.pop_back();
        return m_stack.size() == 1;
    }

    void word(std::string_view w, bool has, int value)
    {
        GroupState& s = state();
        ParagraphFormat& p = s.paragraph;
        if (w == "bin") {
            m_tokens.skip(has ? value : 0);
            return;
        }
        if (s.destination == Destination::Skip)
            return;
        if (isHiddenDestination(w)) {
            s.destination = Destination::Skip;
            return;
        }
        if (w == "fonttbl" || w == "colortbl") {
            flush(); // the new entries apply to the text that follows
            s.destination = w == "fonttbl" ? Destination::FontTable : Destination::ColorTable;
            m_fontName.clear();
            m_colorSet = false;
            m_red = m_green = m_blue = 0;
            return;
        }
        if (s.destination == Destination::FontTable)
            return fontTableWord(w, value);
        if (s.destination == Destination::ColorTable)
            return colorTableWord(w, value);
        if (m_skip > 0) { // a control word counts as one character of a \u fallback
            --m_skip;
            return;
        }
        if (const char16_t ch = namedCharacter(w))
            return append(ch);
        if (w == "par" || w == "page" || w == "sect" || w == "row")
            return paragraph();
        if (w == "u") {
            // Code points above 32767 are written as negative numbers.
            const int code = value < 0 ? value + 65536 : value;
            append(code >= 0 && code <= 0xFFFF ? static_cast<char16_t>(code) : u'\uFFFD');
            m_skip = s.unicodeSkip;
            return;
        }
        if (w == "uc")
            s.unicodeSkip = std::clamp(value, 0, 16);
        else if (w == "deff")
            setDefaultFont(value);
        else if (w == "ansicpg" || w == "ansi" || w == "mac" || w == "pc" || w == "pca")
            setCodePage(w == "ansicpg" ? value
                        : w == "mac"   ? 10000
                        : w == "pc"    ? 437
                        : w == "pca"   ? 850
                                       : 1252);
        else if (w == "ql" || w == "qc" || w == "qr" || w == "qj")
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
        else
            characterWord(w, has, value);
    }

    void setDefaultFont(int font)
    {
        flush(); // text read so far keeps its font
        m_defaultFont = font;
    }

    void setCodePage(int page)
    {
        flush(); // bytes read so far belong to the old code page
        m_codePage = page;
    }

    // Character formatting. The text read so far keeps the format it had; a word we do not
    // know changes nothing.
    void characterWord(std::string_view w, bool has, int value)
    {
        flush();
        CharacterFormat& c = state().character;
        const bool on = !has || value != 0;
        if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" ||
            w == "ulwave" || w == "ulth")
            c.underline = on;
        else if (w == "ulnone")
            c.underline = false;
        else if (w == "b")
            c.bold = on;
        else if (w == "i")
            c.italic = on;
        else if (w == "strike")
            c.strike = on;
        else if (w == "super" || w == "sub" || w == "nosupersub")
            c.script = w == "super" ? 1 : w == "sub" ? -1 : 0;
        else if (w == "f")
            c.font = value;
        else if (w == "fs") // from 2 points: super- and subscripts are drawn at 2/3 of the size
            c.halfPoints = has ? std::clamp(value, 4, 1000) : 24;
        else if (w == "cf")
            c.color = value;
        else if (w == "plain")
            c = {};
    }

    void fontTableWord(std::string_view w, int value)
    {
        if (w == "f") {
            if (!m_fontName.empty())
                commitFont();
            m_fontNumber = value;
            m_fontCharset = -1;
        } else if (w == "fcharset") {
            m_fontCharset = value;
        }
    }

    void colorTableWord(std::string_view w, int value)
    {
        int* component = w == "red"     ? &m_red
                         : w == "green" ? &m_green
                         : w == "blue"  ? &m_blue
                                        : nullptr;
        if (component) {
            *component = std::clamp(value, 0, 255);
            m_colorSet = true;
        }
    }

    void commitFont()
    {
        if (m_fonts.size() < kMaxTableEntries || m_fonts.count(m_fontNumber))
            m_fonts[m_fontNumber] = {decode1252(m_fontName).trimmed(), m_fontCharset};
        m_fontName.clear();
    }

    void symbol(unsigned char c)
    {
        GroupState& s = state();
        if (c == '*') { // an optional destination: none of them is shown
            s.destination = Destination::Skip;
            return;
        }
        if (s.destination != Destination::Text)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (c) {
        case '~':
            return append(u'\u00A0');
        case '-':
            return append(u'\u00AD');
        case '_':
            return append(u'\u2011');
        case '{':
        case '}':
        case '\\':
            return byte(c, true);
        default:
            return; // index marks and other symbols show nothing
        }
    }

    void byte(unsigned char c, bool escaped)
    {
        switch (state().destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (c == ';' && !escaped)
                commitFont();
            else if (m_fontName.size() < kMaxFontName)
                m_fontName += static_cast<char>(c);
            return;
        case Destination::ColorTable:
            if (c == ';' && !escaped) {
                if (m_colors.size() < kMaxTableEntries)
                    m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_colorSet = false;
                m_red = m_green = m_blue = 0;
            }
            return;
        case Destination::Text:
            if (m_skip > 0) {
                --m_skip;
            } else if (c == '\t') {
                append(u'\t');
            } else if (c >= 0x20) {
                m_bytes += static_cast<char>(c);
            }
            return;
        }
    }

    void append(char16_t ch)
    {
        flushBytes();
        m_text += QChar(ch);
    }

    void paragraph()
    {
        flush();
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.insertBlock(blockFormat(), charFormat());
        m_blockHasText = false;
    }

    void finish()
    {
        flush();
        if (m_blockHasText)
            m_cursor.setBlockFormat(m_lastBlockFormat);
        m_cursor.endEditBlock();
    }

    void flushBytes()
    {
        if (m_bytes.empty())
            return;
        m_text += decode(m_bytes);
        m_bytes.clear();
    }

    void flush()
    {
        flushBytes();
        if (m_text.isEmpty())
            return;
        m_cursor.insertText(cleaned(m_text), charFormat());
        m_text.clear();
        m_lastBlockFormat = blockFormat();
        m_blockHasText = true;
    }

    // The font of the text being read, when the font table names it.
    const Font* currentFont()
    {
        const int number = state().character.font >= 0 ? state().character.font : m_defaultFont;
        const auto it = m_fonts.find(number);
        return it != m_fonts.end() ? &it->second : nullptr;
    }

    QString decode(std::string_view bytes)
    {
        const Font* font = currentFont();
        const int fontPage = font ? charsetCodePage(font->charset) : -1;
        const int page = fontPage > 0 ? fontPage : m_codePage;
        if (page == 1252)
            return decode1252(bytes);
        const QByteArray name = codePageName(page);
        if (name.isEmpty())
            return decode1252(bytes);
        auto decoder = m_decoders.find(page);
        if (decoder == m_decoders.end())
            decoder = m_decoders
                          .emplace(page, QStringDecoder(name.constData(),
                                                        QStringDecoder::Flag::Stateless))
                          .first;
        if (!decoder->second.isValid())
            return decode1252(bytes);
        return decoder->second.decode(QByteArrayView(bytes.data(), bytes.size()));
    }

    QTextCharFormat charFormat()
    {
        const CharacterFormat& c = state().character;
        QTextCharFormat f;
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        f.setFontPointSize(c.halfPoints / 2.0);
        if (c.script != 0)
            f.setVerticalAlignment(c.script > 0 ? QTextCharFormat::AlignSuperScript
                                                : QTextCharFormat::AlignSubScript);
        if (const Font* font = currentFont(); font && !font->name.isEmpty())
            f.setFontFamilies(QStringList{font->name});
        if (c.color > 0 && c.color < static_cast<int>(m_colors.size()) &&
            m_colors[c.color].isValid())
            f.setForeground(m_colors[c.color]);
        return f;
    }

    QTextBlockFormat blockFormat()
    {
        const ParagraphFormat& p = state().paragraph;
        QTextBlockFormat f;
        f.setAlignment(p.alignment);
        f.setLeftMargin(p.leftIndent * kPixelsPerTwip);
        f.setRightMargin(p.rightIndent * kPixelsPerTwip);
        f.setTextIndent(p.firstIndent * kPixelsPerTwip);
        f.setTopMargin(p.spaceBefore * kPixelsPerTwip);
        f.setBottomMargin(p.spaceAfter * kPixelsPerTwip);
        return f;
    }

    Tokenizer m_tokens;
    QTextCursor m_cursor;
    std::vector<GroupState> m_stack;
    std::size_t m_overflow = 0; // groups opened beyond kMaxDepth and not closed yet
    int m_skip = 0;             // fallback characters of a \uN still to drop
    int m_codePage = 1252;
    int m_defaultFont = 0;
    std::map<int, Font> m_fonts;
    std::vector<QColor> m_colors;
    std::map<int, QStringDecoder> m_decoders;
    int m_fontNumber = 0, m_fontCharset = -1;
    std::string m_fontName;
    bool m_colorSet = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    std::string m_bytes; // text bytes not yet decoded
    QString m_text;      // text not yet put into the document
    QTextBlockFormat m_lastBlockFormat;
    bool m_blockHasText = false;
};

// A file that is no RTF at all is shown as plain text: UTF-8 when it is valid, else 1252.
QString plainText(const QByteArray& data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError())
        text = decode1252(std::string_view(data.constData(), data.size()));
    return text;
}

} // namespace

void readRtf(const QByteArray& data, QTextDocument& document)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    if (!data.trimmed().startsWith("{\\rtf")) {
        document.setPlainText(plainText(data));
    } else {
        Reader(data, document).run();
    }
    document.setUndoRedoEnabled(undo);
}

} // namespace tessaroo
