// SPDX-License-Identifier: GPL-3.0-or-later
// Characters of the RTF reader: code pages, symbol fonts, named characters and list numbers.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <map>
#include <string_view>

namespace tessaroo::rtf {

// The code page of a font's \fcharset; -1 keeps the document's code page.
int charsetCodePage(int charset);

// The name a QStringDecoder knows a Windows code page by; empty when there is none.
QByteArray codePageName(int page);

// Windows-1252, the code page of nearly every RTF file, needs no conversion library.
QString decode1252(std::string_view bytes);

// Fonts whose bytes are pictures rather than letters (\fcharset2), mapped to the Unicode
// characters they draw.
enum class SymbolFont { None, Symbol, Wingdings };
SymbolFont symbolFont(int charset, const QString& name);

// The character a symbol font draws for a byte, or for the private-use code U+F0xx that
// stands for that byte; 0 when it draws nothing we know. In other fonts U+F0xx is still the
// Symbol font's: writers put it in list labels without naming the font.
char16_t symbolCharacter(SymbolFont font, char16_t code);

// Decodes bytes in Windows code pages, with one decoder kept for each page; a page we cannot
// decode is read as 1252.
class CodePages
{
public:
    QString decode(std::string_view bytes, int page);

private:
    std::map<int, QStringDecoder> m_decoders;
};

// Characters named by a control word of their own; 0 for other words.
char16_t namedCharacter(std::string_view word);

// Drops control characters and replaces halves of broken surrogate pairs, which \uN and
// foreign code pages can produce.
QString cleaned(const QString& text);

// How a list level counts.
enum class NumberStyle {
    Decimal,
    DecimalZero,
    UpperRoman,
    LowerRoman,
    UpperLetter,
    LowerLetter,
    None
};

// The style of a \levelnfcN code.
NumberStyle levelNumberStyle(int code);

// A list number as the style writes it: 4 as "4", "04", "IV", "iv", "D" or "d".
QString formatNumber(int number, NumberStyle style);

} // namespace tessaroo::rtf
