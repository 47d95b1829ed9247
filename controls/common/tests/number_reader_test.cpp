/*
 * Pins down what number_reader accepts and writes, by tables of texts with their expected results.
 * The strict readers, readNumber and readWhole, give a value only when the whole text is a number,
 * while readLeading takes what it can from the front and reports how far it got. The last test
 * runs writeNumber and readNumber under a Greek locale.
 */
#include "controls/common/number_reader.h"

#include "testing/greek_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace number_reader_test {

using namespace number_reader;

TEST(NumberReader, WholeTextNumbers)
{
    struct Case { const char* text; bool isNumber; double value; };
    const Case cases[] = {
        {"12", true, 12},          {" -0.5 ", true, -0.5},   {"12.", true, 12},
        {".5", true, 0.5},         {"+3", true, 3},          {"1.5e3", true, 1500},
        {"2E-2", true, 0.02},      {"", false, 0},           {" ", false, 0},
        {".", false, 0},           {"-", false, 0},          {"--5", false, 0},
        {"12,5", false, 0},        {"1.2.3", false, 0},      {"inf", false, 0},
        {"nan", false, 0},         {"-infinity", false, 0},  {"0x10", false, 0},
        {"1e", false, 0},          {"1e400", false, 0},      {"12a", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        const auto v = readNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(v.has_value(), c.isNumber) << c.text;
        // Dereferencing an empty optional is undefined, so the values are compared only when both
        // sides have one; a mismatch is already reported above.
        if (v && c.isNumber) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumberReader, LeadingValueReadsTheLongestNumberPrefix)
{
    // length counts the characters used from the start of the text, skipped spaces included: "
    // 7,3" gives 7 with length 3, two spaces and one digit. An exponent without digits is left
    // out, so "2e" has length 1.
    struct Case { const char* text; double value; int length; };
    const Case cases[] = {
        {"12.5abc", 12.5, 4}, {"  7,3", 7, 3}, {"--5", 0, 0}, {"abc", 0, 0},
        {"1e5x", 100000, 3},  {"2e", 2, 1},    {"-.25", -0.25, 4}, {"", 0, 0},
        {"nan", 0, 0},
    };
    for (const auto& c : cases) {
        const auto r = readLeading(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.length, c.length) << c.text;
    }
}

TEST(NumberReader, WholeNumbersWithinRange)
{
    EXPECT_EQ(readWhole(u"20", 0, 100), 20);
    EXPECT_EQ(readWhole(u" -7 ", -10, 10), -7);
    // A whole value is not enough: a point or an exponent in the text is refused even where it
    // comes to 2 or 100.
    EXPECT_FALSE(readWhole(u"2.0", 0, 100));
    EXPECT_FALSE(readWhole(u"1e2", 0, 1000));
    EXPECT_FALSE(readWhole(u"40000", -32768, 32767));
    EXPECT_FALSE(readWhole(u"abc", 0, 100));
    // 2^63 - 1 and 2^63 both read as the double 2^63, past every long long.
    constexpr long long kMax = std::numeric_limits<long long>::max();
    constexpr long long kMin = std::numeric_limits<long long>::min();
    EXPECT_FALSE(readWhole(u"9223372036854775807", kMin, kMax));
    EXPECT_FALSE(readWhole(u"9223372036854775808", kMin, kMax));
    EXPECT_FALSE(readWhole(u"-9223372036854775809000", kMin, kMax));
    EXPECT_EQ(readWhole(u"-9223372036854775808", kMin, kMax), kMin);
    EXPECT_EQ(readWhole(u"9007199254740992", kMin, kMax), 9007199254740992LL);
}

TEST(NumberReader, DecimalsTypedCountTrailingZeros)
{
    EXPECT_EQ(decimalsTyped(u"12.3400"), 4);
    EXPECT_EQ(decimalsTyped(u"12."), 0);
    EXPECT_EQ(decimalsTyped(u"12"), 0);
    EXPECT_EQ(decimalsTyped(u"-.5"), 1);
}

TEST(NumberReader, WritesFixedNotationWithPointWhateverTheLocale)
{
    // A "," locale for the C library must not change what is written or read.
    ScopedGreekLocale greek(LC_NUMERIC);
    // Without an active comma locale the checks below would pass without proving anything, so the
    // test stops here.
    ASSERT_TRUE(greek.active()) << greek.error();
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(writeNumber(0.00001), QStringLiteral("0.00001"));
    EXPECT_EQ(writeNumber(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(writeNumber(-0.0), QStringLiteral("0"));
    EXPECT_EQ(writeNumber(1e20), QStringLiteral("100000000000000000000"));
    // Seventeen digits are needed here for the text to give back the same double; 0.3 is another
    // one.
    EXPECT_EQ(writeNumber(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(readNumber(u"0.1").value(), 0.1);
}

}  // namespace number_reader_test
