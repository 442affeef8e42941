// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts with a decimal comma.
#include "model/NumberText.h"

#include "formats/Error.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tessaroo {

namespace {
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

std::optional<double> parseNumberText(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only space characters are skipped here, not tabs or other white space. The loop after the
    // digits allows the same trailing spaces.
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    std::string number;
    // A plus sign is dropped and a minus is copied, so strtod sees only an optional '-', digits
    // and a point.
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            number += '-';
        ++i;
    }
    bool body = false;
    while (i < n && isDigit(text[i])) {
        number += char(text[i].unicode());
        // body records that something besides a sign was read. A comma also counts, so "," is a
        // number while "-" is not.
        body = true;
        ++i;
    }
    if (i < n && text[i] == QLatin1Char(',')) {
        body = true;
        // The comma is written as a point for strtod, so "4,5" becomes "4.5".
        number += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            number += char(text[i].unicode());
            ++i;
        }
    }
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    // Anything left over refuses the whole text. Examples are a second comma, a letter, or a
    // point: "1.5" stops at the point.
    if (!body || i != n)
        return std::nullopt;
    // A comma with no digit on either side leaves just "." or "-.", from which strtod converts
    // nothing, so both are taken here as 0.
    if (number == "." || number == "-.")
        return 0.0;
    // The C locale reads the point; strtod rounds a long digit string correctly.
    return std::strtod(number.c_str(), nullptr);
}

namespace {

// A text as a message quotes it: control characters (a binary file's zero bytes, which show
// as nothing) written as their codes, and no more than a line of it.
QString quoted(const QString& text)
{
    constexpr qsizetype kShown = 40;
    QString shown;
    // At most 40 characters are shown, with an ellipsis when more follow. A zero byte shows as
    // \x00.
    for (qsizetype i = 0; i < text.size() && i < kShown; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || c == 0x7f)
            shown += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
        else
            shown += text[i];
    }
    if (text.size() > kShown)
        shown += QChar(0x2026);
    return QLatin1Char('\'') + shown + QLatin1Char('\'');
}

} // namespace

double numberFromText(const QString& text)
{
    if (auto value = parseNumberText(text))
        return *value;
    throw Error(QStringLiteral("%1 is not a valid number").arg(quoted(text)));
}

std::optional<int> parseIntegerText(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype first = i;
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // The loop stops once the magnitude passes 2147483648, the largest that can still fit (as
        // -2147483648). Then i stops short of the end and the text is refused, so value cannot
        // overflow however many digits follow.
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 2147483648LL)
            break;
    }
    const long long signedValue = negative ? -value : value;
    // An empty digit run ("", "-"), any text after the digits, or a value outside int gives none.
    // Unlike parseNumberText, trailing spaces are not skipped.
    if (i == first || i != text.size() || signedValue > std::numeric_limits<int>::max() ||
        signedValue < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(signedValue);
}

Error notAWholeNumber(const QString& text)
{
    return Error(QStringLiteral("%1 is not a valid whole number").arg(quoted(text)));
}

int integerFromText(const QString& text)
{
    if (auto value = parseIntegerText(text))
        return *value;
    throw notAWholeNumber(text);
}

int roundHalfEvenToInt32(double value)
{
    // nearbyint follows the current rounding mode, round-to-nearest-even by default.
    const double rounded = std::nearbyint(value);
    // Infinity and NaN stay non-finite after rounding, so they land here too. 2147483647.5 rounds
    // to the even 2147483648 and is refused.
    if (!std::isfinite(rounded) || rounded > double(std::numeric_limits<int>::max()) ||
        rounded < double(std::numeric_limits<int>::min()))
        throw Error(QStringLiteral("The value %1 is out of range for a position in printer pixels")
                        .arg(value, 0, 'g', 6));
    return int(rounded);
}

} // namespace tessaroo
