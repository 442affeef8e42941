// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts with a decimal comma, whole numbers and rounding.
#include "formats/Error.h"
#include "model/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessaroo;

struct NumberCase
{
    // An empty value means the text must be rejected.
    const char* text;
    std::optional<double> value;
};

class NumberTextTest : public testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberTextTest, ReadsTheCommaForm)
{
    const NumberCase& c = GetParam();
    const auto value = parseNumberText(QString::fromUtf8(c.text));
    // Presence is asserted first, so the value is only read when both sides hold one.
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    if (value) {
        EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
    }
}

// Only the decimal comma is read. The point, exponents, doubled signs and non-ASCII digits are
// refused. A lone comma, or a sign followed by a comma and digits, still reads. Spaces are trimmed
// at the ends but refused inside.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextTest,
    testing::Values(NumberCase{"4", 4}, NumberCase{"4,5", 4.5}, NumberCase{",", 0},
                    NumberCase{"4,", 4}, NumberCase{",5", 0.5}, NumberCase{"-3", -3},
                    NumberCase{"+2,25", 2.25}, NumberCase{"  12,5  ", 12.5},
                    NumberCase{"-,5", -0.5}, NumberCase{"0012", 12}, NumberCase{"", std::nullopt},
                    NumberCase{"-", std::nullopt}, NumberCase{"+", std::nullopt},
                    NumberCase{" ", std::nullopt}, NumberCase{"4.5", std::nullopt},
                    NumberCase{"4,5,", std::nullopt}, NumberCase{"1;2", std::nullopt},
                    NumberCase{"1 2", std::nullopt}, NumberCase{"--1", std::nullopt},
                    NumberCase{"4e3", std::nullopt}, NumberCase{"é", std::nullopt},
                    NumberCase{"\xd9\xa3", std::nullopt} /* Arabic-Indic three */));

TEST(NumberText, ErrorNamesTheText)
{
    try {
        // numberFromText throws on a text that parseNumberText refuses, and the message quotes the
        // text in single quotes.
        numberFromText(QStringLiteral("1;2"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'1;2'")));
    }
}

TEST(IntegerText, ReadsWholeNumbersWithin32Bits)
{
    EXPECT_EQ(integerFromText(QStringLiteral("2837")), 2837);
    EXPECT_EQ(integerFromText(QStringLiteral("-686")), -686);
    EXPECT_EQ(integerFromText(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(integerFromText(QStringLiteral("-2147483648")), std::numeric_limits<int>::min());
    // Unlike number texts, whole numbers refuse a trailing space and a comma, and 2147483648 is
    // refused as one past the int range.
    for (const char* bad :
         {"", "-", "2147483648", "99999999999999999999", "12,5", "1 2", "abc", "12 "}) {
        EXPECT_THROW(integerFromText(QString::fromLatin1(bad)), Error) << bad;
    }
}

TEST(Rounding, HalvesGoToTheEvenNumber)
{
    EXPECT_EQ(roundHalfEvenToInt32(112.5), 112);
    EXPECT_EQ(roundHalfEvenToInt32(113.5), 114);
    EXPECT_EQ(roundHalfEvenToInt32(-0.5), 0);
    EXPECT_EQ(roundHalfEvenToInt32(-1.5), -2);
    EXPECT_EQ(roundHalfEvenToInt32(2.4999), 2);
    EXPECT_EQ(roundHalfEvenToInt32(2147483647.4), 2147483647);
    // 2147483647.5 would round to the even 2147483648, one past the int range, so it throws, while
    // 2147483647.4 rounds down and fits.
    EXPECT_THROW(roundHalfEvenToInt32(2147483647.5), Error);
    EXPECT_THROW(roundHalfEvenToInt32(-2147483649.0), Error);
    // Infinity and NaN have no int value and throw as well.
    EXPECT_THROW(roundHalfEvenToInt32(std::numeric_limits<double>::infinity()), Error);
    EXPECT_THROW(roundHalfEvenToInt32(std::numeric_limits<double>::quiet_NaN()), Error);
}
