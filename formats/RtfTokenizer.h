// SPDX-License-Identifier: GPL-3.0-or-later
// The tokenizer of the RTF reader: groups, control words, control symbols and text bytes.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <string_view>

namespace tessaroo::rtf {

// Control words longer than this are cut (the format allows 32 letters), and their numbers are
// clamped, so that a damaged file cannot overflow anything.
constexpr std::size_t kMaxWordLength = 32;
constexpr long long kMaxParameter = 1'000'000'000;

struct Token
{
    enum Kind { End, GroupStart, GroupEnd, Word, Symbol, Byte, HexByte };
    Kind kind = End;
    std::string_view word; // name of a control word
    bool hasParameter = false;
    int parameter = 0;
    unsigned char ch = 0; // control symbol, text byte or escaped byte

    static Token of(Kind kind, unsigned char ch = 0)
    {
        Token t;
        t.kind = kind;
        t.ch = ch;
        return t;
    }
};

inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
inline int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits RTF bytes into groups, control words, control symbols and text bytes. Every call
// consumes at least one byte or reports the end, so reading always terminates.
class Tokenizer
{
public:
    explicit Tokenizer(const QByteArray& data) : m_p(data.constData()), m_end(m_p + data.size()) {}

    Token next()
    {
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '{')
                return Token::of(Token::GroupStart);
            if (c == '}')
                return Token::of(Token::GroupEnd);
            if (c == '\\')
                return control();
            // Line ends only lay out the file; they are not text.
            if (c != '\r' && c != '\n')
                return Token::of(Token::Byte, static_cast<unsigned char>(c));
        }
        return {};
    }

    // Binary data of \binN is taken as it is, braces and backslashes included.
    void skip(int count) { m_p += std::min<std::ptrdiff_t>(std::max(count, 0), m_end - m_p); }

private:
    Token control()
    {
        if (m_p == m_end)
            return {};
        const char c = *m_p;
        if (!isLetter(c)) {
            ++m_p;
            if (c == '\'') {
                int value = 0, digits = 0;
                for (; digits < 2 && m_p < m_end && hexValue(*m_p) >= 0; ++digits)
                    value = value * 16 + hexValue(*m_p++);
                // A broken escape shows nothing; its digits go with it.
                return digits == 2 ? Token::of(Token::HexByte, static_cast<unsigned char>(value))
                                   : Token::of(Token::Symbol, '\'');
            }
            // A backslash before a line end is a paragraph mark.
            if (c == '\r' || c == '\n') {
                Token par = Token::of(Token::Word);
                par.word = "par";
                return par;
            }
            return Token::of(Token::Symbol, static_cast<unsigned char>(c));
        }
        const char* start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        Token t = Token::of(Token::Word);
        t.word = std::string_view(start, std::min<std::size_t>(m_p - start, kMaxWordLength));
        const bool negative = m_p < m_end && *m_p == '-' && (m_p + 1 == m_end || isDigit(m_p[1]));
        if (negative)
            ++m_p;
        if (m_p < m_end && isDigit(*m_p)) {
            long long value = 0;
            for (; m_p < m_end && isDigit(*m_p); ++m_p)
                value = std::min(value * 10 + (*m_p - '0'), kMaxParameter);
            t.hasParameter = true;
            t.parameter = static_cast<int>(negative ? -value : value);
        }
        // A word cut by the end of the data is dropped: "\\u83" of a truncated "\\u8364" would
        // be another character.
        if (m_p == m_end)
            return {};
        if (*m_p == ' ') // the delimiter space belongs to the control word
            ++m_p;
        return t;
    }

    const char* m_p;
    const char* m_end;
};

} // namespace tessaroo::rtf
