// SPDX-License-Identifier: GPL-3.0-or-later
// A small reader of rich text (RTF) into a text document: a tokenizer and a stack of group states.
#include "formats/RtfReader.h"

#include "formats/RtfCharacters.h"
#include "formats/RtfFormats.h"
#include "formats/RtfLists.h"
#include "formats/RtfTokenizer.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaroo {

namespace {

using rtf::Token;
using rtf::Tokenizer;
using namespace rtf;

// Limits that keep damaged files cheap. Groups nested deeper than kMaxDepth share the state of
// the deepest one; the tables and the values taken from control words are clamped.
constexpr std::size_t kMaxDepth = 200;
constexpr std::size_t kMaxTableEntries = 4096;

// Optional: after \*, until the next word tells whether we know the destination.
// Label: the text of a list label, in the list table or a paragraph's old numbering.
enum class Destination {
    Text,
    FontTable,
    ColorTable,
    Skip,
    Optional,
    ListTable,
    ListOverrides,
    Pn,
    Label
};

// Everything a group inherits from its parent and loses when it closes.
struct GroupState
{
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    CharacterFormat character;
    ParagraphFormat paragraph;
    bool listText = false; // the label a writer put before a list paragraph
};

SymbolFont symbolOf(const Font* font)
{
    return font ? font->symbol : SymbolFont::None;
}

// Destinations whose content is not shown: document properties, styles, pictures, page
// decorations, field instructions, index and contents entries, and the tables of revisions.
bool isHiddenDestination(std::string_view w)
{
    static constexpr std::string_view kHidden =
        " info stylesheet pict header headerl headerr headerf footer footerl footerr footerf"
        " footnote annotation object objdata fldinst themedata xe tc tcn pnseclvl nonesttables"
        " colorschememapping latentstyles datastore rsidtbl generator xmlnstbl revtbl filetbl"
        " pgdsctbl bkmkstart bkmkend comment nonshppict shpinst template userprops docvar"
        " falt panose atnid listpicture ";
    if (w.empty())
        return false;
    std::string key = " ";
    key.append(w).append(" ");
    return kHidden.find(key) != std::string_view::npos;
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
        if (state().destination == Destination::FontTable)
            m_fonts.end(m_codePages, m_codePage);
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
        // Of the optional destinations, a field's result is shown and the lists are read; the
        // rest is skipped.
        if (s.destination == Destination::Optional)
            s.destination =
                w == "fldrslt" || w == "pn" || w == "listtable" || w == "listoverridetable"
                    ? Destination::Text
                    : Destination::Skip;
        if (s.destination == Destination::Skip)
            return;
        if (isHiddenDestination(w)) {
            s.destination = Destination::Skip;
            return;
        }
        if (w == "fonttbl" || w == "colortbl") {
            flush(); // the new entries apply to the text that follows
            s.destination = w == "fonttbl" ? Destination::FontTable : Destination::ColorTable;
            m_fonts.begin();
            m_colorSet = false;
            m_red = m_green = m_blue = 0;
            return;
        }
        if (w == "listtable" || w == "listoverridetable") {
            s.destination = w == "listtable" ? Destination::ListTable : Destination::ListOverrides;
            return;
        }
        if (w == "pn") {
            s.destination = Destination::Pn;
            m_lists.beginOldNumbering();
            return;
        }
        switch (s.destination) {
        case Destination::FontTable:
            m_fonts.word(w, value, m_codePages, m_codePage);
            if (w == "u")
                m_skip = s.unicodeSkip;
            return;
        case Destination::ColorTable:
            return colorTableWord(w, value);
        case Destination::ListTable:
            return listGroup(m_lists.listTableWord(w, value));
        case Destination::ListOverrides:
            return m_lists.overrideWord(w, value);
        case Destination::Pn:
            return listGroup(m_lists.oldNumberingWord(w, value));
        case Destination::Label:
            if (m_skip > 0)
                --m_skip;
            else if (w == "u")
                m_lists.collect(static_cast<char16_t>(value < 0 ? value + 65536 : value));
            if (w == "u")
                m_skip = s.unicodeSkip;
            return;
        default:
            break;
        }
        if (m_skip > 0) { // a control word counts as one character of a \u fallback
            --m_skip;
            return;
        }
        if (const char16_t ch = namedCharacter(w))
            return append(ch);
        if (w == "par" || w == "page" || w == "sect")
            return p.inTable ? cellParagraph() : paragraph();
        if (w == "cell" || w == "nestcell") {
            flush();
            m_pendingCells = std::min(m_pendingCells + 1, int(kMaxTabs));
            m_cellParagraph = false;
            return;
        }
        if (w == "row" || w == "nestrow") {
            m_text += QString(std::max(m_pendingCells - 1, 0), u'\t');
            m_pendingCells = 0;
            m_cellParagraph = false;
            return paragraph();
        }
        if (w == "u") {
            // Code points above 32767 are written as negative numbers.
            const int code = value < 0 ? value + 65536 : value;
            const char16_t symbol =
                symbolCharacter(symbolOf(currentFont()), static_cast<char16_t>(code));
            append(symbol                        ? symbol
                   : code >= 0 && code <= 0xFFFF ? static_cast<char16_t>(code)
                                                 : u'\uFFFD');
            m_skip = s.unicodeSkip;
            return;
        }
        if (w == "listtext" || w == "pntext") {
            flush();
            s.listText = true;
        } else if (w == "chftn") {
            // The number of an automatic footnote mark; the note itself is not shown.
            m_footnote = std::min(m_footnote + 1, 1'000'000);
            for (const QChar c : QString::number(m_footnote))
                append(c.unicode());
        } else if (w == "ftnstart") {
            m_footnote = std::clamp(value, 1, 1'000'000) - 1;
        } else if (w == "uc") {
            s.unicodeSkip = std::clamp(value, 0, 16);
        } else if (w == "deff") {
            setDefaultFont(value);
        } else if (w == "ansicpg" || w == "ansi" || w == "mac" || w == "pc" || w == "pca") {
            setCodePage(w == "ansicpg" ? value
                        : w == "mac"   ? 10000
                        : w == "pc"    ? 437
                        : w == "pca"   ? 850
                                       : 1252);
        } else if (w == "pard" && !s.listText) {
            p = {};
            m_lists.clearOldNumbering();
        } else if (!setParagraphWord(p, w, has, value) && !tableWord(w, value)) {
            // The text read so far keeps the format it had.
            flush();
            setCharacterWord(state().character, w, has, value);
        }
    }

    // The columns of table rows; false for other words.
    bool tableWord(std::string_view w, int value)
    {
        if (w == "trowd")
            m_cellEdges.clear();
        else if (w == "cellx" && m_cellEdges.size() < kMaxTabs)
            m_cellEdges.push_back(std::clamp(value, 0, 31680));
        else if (w == "trgaph")
            m_cellGap = std::clamp(value, 0, 1440);
        else
            return w == "cellx";
        return true;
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

    void listGroup(ListNumbering::Group group)
    {
        if (group != ListNumbering::Group::Same)
            state().destination =
                group == ListNumbering::Group::Label ? Destination::Label : Destination::Skip;
    }

    QString decodeLabel(const QString& raw, int fontNumber)
    {
        const Font* font = m_fonts.find(fontNumber);
        QString text;
        for (const QChar c : raw) {
            const char16_t u = c.unicode();
            const char16_t drawn = symbolCharacter(symbolOf(font), u);
            const char b = static_cast<char>(u); // bytes of the label's text are 1252
            if (drawn)
                text += QChar(drawn);
            else if (u < 0x100)
                text += decode1252(std::string_view(&b, 1));
            else
                text += c;
        }
        return text;
    }

    // The number or bullet of a list paragraph, counted once per paragraph. Shown when the
    // writer gave no label of its own (or a blank one).
    void listLabel()
    {
        if (m_labelDone)
            return;
        m_labelDone = true;
        const ParagraphFormat& p = state().paragraph;
        const LabelDecoder decoder = [this](const QString& raw, int font) {
            return decodeLabel(raw, font);
        };
        QString label;
        if (p.list > 0)
            label = m_lists.next(p.list, p.listLevel, decoder);
        else if (m_lists.oldNumbering().active)
            label = m_lists.nextOld(decoder);
        if (!m_labelShown && !label.isEmpty()) {
            m_labelShown = true;
            m_heldLabel.clear();
            m_cursor.insertText(cleaned(label) + QLatin1Char('\t'), charFormat());
            m_blockHasText = true;
        }
    }

    void symbol(unsigned char c)
    {
        GroupState& s = state();
        if (c == '*') { // an optional destination: read only when we know it
            s.destination = Destination::Optional;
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
        case Destination::FontTable:
            if (m_skip > 0)
                --m_skip;
            else
                m_fonts.byte(c, escaped, m_codePages, m_codePage);
            return;
        case Destination::ColorTable:
            if (c == ';' && !escaped) {
                if (m_colors.size() < kMaxTableEntries)
                    m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
                m_colorSet = false;
                m_red = m_green = m_blue = 0;
            }
            return;
        case Destination::Label:
            if (m_skip > 0)
                --m_skip;
            else if (escaped || c != ';')
                m_lists.collect(c);
            return;
        case Destination::Text:
            if (m_skip > 0) {
                --m_skip;
            } else if (c == '\t') {
                append(u'\t');
            } else if (c >= 0x20 && !state().character.hidden) {
                m_bytes += static_cast<char>(c);
            }
            return;
        default:
            return;
        }
    }

    void append(char16_t ch)
    {
        if (state().character.hidden)
            return;
        flushBytes();
        m_text += QChar(ch);
    }

    // A paragraph mark inside a table cell: the row stays one line, so it is a space when more
    // text of the cell follows and nothing at the cell's end.
    void cellParagraph()
    {
        flush();
        m_cellParagraph = m_pendingCells == 0 && m_blockHasText;
    }

    void paragraph()
    {
        flush();
        const bool oldNumbering = m_lists.oldNumbering().active;
        if (!m_labelDone && (state().paragraph.list > 0 || oldNumbering))
            listLabel(); // an empty item still counts
        if (!oldNumbering)
            m_lists.endOldNumbering();
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.insertBlock(blockFormat(), charFormat());
        m_blockHasText = false;
        m_labelDone = m_labelShown = false;
        m_heldLabel.clear();
        m_pendingCells = 0;
        m_cellParagraph = false;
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
        const Font* font = currentFont();
        if (font && font->symbol != SymbolFont::None) {
            for (const char b : m_bytes) {
                const char16_t drawn = symbolCharacter(font->symbol, static_cast<unsigned char>(b));
                m_text += drawn ? QString(QChar(drawn)) : decode1252(std::string_view(&b, 1));
            }
        } else {
            const int fontPage = font ? charsetCodePage(font->charset) : -1;
            m_text += m_codePages.decode(m_bytes, fontPage > 0 ? fontPage : m_codePage);
        }
        m_bytes.clear();
    }

    void flush()
    {
        flushBytes();
        if (m_text.isEmpty())
            return;
        QString text = cleaned(m_text);
        m_text.clear();
        if (state().listText && text.trimmed().isEmpty()) {
            // A blank label waits: the list's own number replaces it if there is one.
            m_heldLabel += text;
            return;
        }
        if (!state().listText) {
            listLabel();
        } else if (!m_labelShown) { // the label is set off by its tab, not by spaces before it
            text.prepend(m_heldLabel);
            m_heldLabel.clear();
            while (text.startsWith(u' '))
                text.remove(0, 1);
        }
        m_labelShown = m_labelShown || state().listText;
        if (m_pendingCells > 0 || m_cellParagraph)
            text.prepend(m_pendingCells > 0 ? QString(m_pendingCells, u'\t') : QString(u' '));
        m_pendingCells = 0;
        m_cellParagraph = false;
        m_cursor.insertText(m_heldLabel + text, charFormat());
        m_heldLabel.clear();
        m_lastBlockFormat = blockFormat();
        m_blockHasText = true;
    }

    // The font of the text being read, when the font table names it.
    const Font* currentFont()
    {
        const int number = state().character.font >= 0 ? state().character.font : m_defaultFont;
        return m_fonts.find(number);
    }

    QTextCharFormat charFormat()
    {
        const CharacterFormat& c = state().character;
        const Font* font = currentFont();
        const bool coloured = c.color > 0 && c.color < static_cast<int>(m_colors.size());
        // The characters of a symbol font are read as the Unicode ones it draws, which the
        // symbol fonts found here may lack: any font with them draws them.
        const bool named = font && font->symbol == SymbolFont::None;
        return textCharFormat(c, named ? font->name : QString(),
                              coloured ? m_colors[c.color] : QColor());
    }

    QTextBlockFormat blockFormat()
    {
        std::vector<int> cellStarts; // the text of a cell starts after the gap
        for (std::size_t i = 0; i + 1 < m_cellEdges.size(); ++i)
            cellStarts.push_back(m_cellEdges[i] + m_cellGap);
        return textBlockFormat(state().paragraph, cellStarts);
    }

    Tokenizer m_tokens;
    QTextCursor m_cursor;
    std::vector<GroupState> m_stack;
    std::size_t m_overflow = 0; // groups opened beyond kMaxDepth and not closed yet
    int m_skip = 0;             // fallback characters of a \uN still to drop
    int m_codePage = 1252;
    int m_defaultFont = 0;
    FontTable m_fonts;
    std::vector<QColor> m_colors;
    CodePages m_codePages;
    bool m_colorSet = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    std::string m_bytes; // text bytes not yet decoded
    QString m_text;      // text not yet put into the document
    QTextBlockFormat m_lastBlockFormat;
    bool m_blockHasText = false;
    int m_footnote = 0;
    // Lists: the tables, the old numbering of the current paragraph, and whether its label
    // was counted and shown.
    ListNumbering m_lists;
    bool m_labelDone = false, m_labelShown = false;
    QString m_heldLabel; // a blank label the writer gave
    // Tables: cells end with a tab when the next one has text; a row is one line.
    std::vector<int> m_cellEdges; // right edges of the row's cells, in twips
    int m_cellGap = 0;
    int m_pendingCells = 0;
    bool m_cellParagraph = false;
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
