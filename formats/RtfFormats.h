// SPDX-License-Identifier: GPL-3.0-or-later
// Character and paragraph formats of the RTF reader, the control words that set them, and the
// text document formats they become.
#pragma once

#include "formats/RtfCharacters.h"

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessaroo::rtf {

// Character formatting, reset by \plain.
struct CharacterFormat
{
    bool bold = false, italic = false, underline = false, strike = false;
    int script = 0; // 1 superscript, -1 subscript
    int font = -1;  // -1: the document's default font
    int halfPoints = 24;
    int color = 0; // 0: the automatic colour
    bool hidden = false;
};

// Paragraph formatting, reset by \pard. Indents, spacing and tab stops are in twips.
struct ParagraphFormat
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
    bool inTable = false;
    int list = 0, listLevel = 0; // \lsN (0: none) and \ilvlN
    std::vector<QTextOption::Tab> tabs;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

// A paragraph's tab stops and a table row's cells are clamped to this many.
constexpr std::size_t kMaxTabs = 64;

// Applies a control word of paragraph formatting; false for other words.
bool setParagraphWord(ParagraphFormat& p, std::string_view w, bool has, int value);

// Applies a control word of character formatting; a word we do not know changes nothing.
void setCharacterWord(CharacterFormat& c, std::string_view w, bool has, int value);

QTextCharFormat textCharFormat(const CharacterFormat& c, const QString& family,
                               const QColor& color);

// cellStarts: where the cells of a table row after the first begin, in twips.
QTextBlockFormat textBlockFormat(const ParagraphFormat& p, const std::vector<int>& cellStarts);

struct Font
{
    QString name;
    int charset = -1;
    SymbolFont symbol = SymbolFont::None;
};

// The fonts of a document, read from its font table. A font's name is in the code page of its
// character set.
class FontTable
{
public:
    // A new table: entries read so far are kept, the one being read is dropped.
    void begin();
    void word(std::string_view w, int value, CodePages& pages, int documentPage);
    void byte(unsigned char c, bool escaped, CodePages& pages, int documentPage);
    // The end of a group: the last entry of a table may lack its semicolon.
    void end(CodePages& pages, int documentPage);
    const Font* find(int number) const;

private:
    void decodeName(CodePages& pages, int documentPage);
    void commit(CodePages& pages, int documentPage);

    std::map<int, Font> m_fonts;
    int m_number = 0, m_charset = -1;
    std::string m_bytes; // of the name, not decoded yet
    QString m_name;
};

} // namespace tessaroo::rtf
