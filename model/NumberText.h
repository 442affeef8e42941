// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts: numbers typed or stored as text with a decimal comma, and whole pixel values.
#pragma once

#include "formats/Error.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace tessaroo {

// Reads a number text: optional spaces, an optional sign, digits, optionally a comma and more
// digits, optional spaces, nothing else. At least one digit or the comma must follow the
// sign, so "," reads as 0, "4," as 4 and ",5" as 0.5, while "", "-" and "+" are no numbers.
std::optional<double> parseNumberText(QStringView text);

// parseNumberText, or an Error naming the text when it is no number.
double numberFromText(const QString& text);

// A whole number text: optional spaces, an optional sign, digits, and a value that fits in 32
// bits; none for any other text.
std::optional<int> parseIntegerText(QStringView text);

// parseIntegerText, or an Error naming the text when it is no whole number.
int integerFromText(const QString& text);

// The Error that integerFromText throws for a text that is no whole number.
Error notAWholeNumber(const QString& text);

// Rounds to the nearest whole number, a value exactly halfway going to the even one; an
// Error when the result does not fit in a 32-bit signed integer (or is no number at all).
int roundHalfEvenToInt32(double value);

} // namespace tessaroo
