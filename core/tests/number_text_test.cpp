#include "core/number_text.h"

#include "testing/greek_locale.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using number_text::Is_Number;
using number_text::Number_To_Text;
using number_text::Read_Leading_Number;
using number_text::Read_Number;

namespace {

// Expected texts are worked out by hand from the decimal value as written.
struct WriteCase {
    double value;
    int decimals;
    const char* expected;
};

const WriteCase kWriteCases[] = {
    // a zero before the decimal point, also after the minus sign
    {0.5, 2, "0.5"},
    {-0.25, 3, "-0.25"},
    {4343.32, 2, "4343.32"},
    {-6532.21, -1, "-6532.21"},
    // exact halves go to the even neighbour
    {2.5, 0, "2"},
    {3.5, 0, "4"},
    {-2.5, 0, "-2"},
    {0.125, 2, "0.12"},
    {0.375, 2, "0.38"},
    {2.675, 2, "2.68"},   // a half as written, although the double lies just below it
    {1.005, 2, "1"},      // 1.00
    {0.00005, 4, "0"},
    {0.00015, 4, "0.0002"},
    // carries through nines
    {9.995, 2, "10"},
    {99.96, 1, "100"},
    {-999.9996, 3, "-1000"},
    {1234.5678, 0, "1235"},
    {1.0051, 2, "1.01"},
    // zero and values that round to it are never "-0"
    {0.0, 0, "0"},
    {-0.0, 3, "0"},
    {-0.4, 0, "0"},
    {-0.00001, 2, "0"},
    {1e-5, 4, "0"},
    // fixed notation, never an exponent
    {1e-5, 5, "0.00001"},
    {1e-5, -1, "0.00001"},
    {1e20, 0, "100000000000000000000"},
    {-1.5e-10, 16, "-0.00000000015"},
    // at most 15 significant digits; unrounded with -1 or another negative count
    {1.0 / 3.0, -1, "0.333333333333333"},
    {2.0 / 3.0, 16, "0.666666666666667"},
    {0.1 + 0.2, -1, "0.3"},
    {12.3456, -2, "12.3456"},
    {123456789012345678.0, 2, "123456789012346000"},
    {0.1234567890123456, 16, "0.123456789012346"},
};

}  // namespace

TEST(NumberToText, TableOfValues)
{
    for (const auto& c : kWriteCases)
        EXPECT_EQ(Number_To_Text(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
}

TEST(NumberToText, HugeAndTinyValuesStayExact)
{
    // Rounding never scales the value, so 16 decimals do not overflow.
    EXPECT_EQ(Number_To_Text(1e300, 16), "1" + std::string(300, '0'));
    // 1.7976931348623157e308 rounded to 15 digits would pass the largest double:
    // its digits are cut instead, so that the text reads back.
    EXPECT_EQ(Number_To_Text(-std::numeric_limits<double>::max(), 16),
              "-179769313486231" + std::string(294, '0'));
    EXPECT_EQ(Number_To_Text(1e-300, 16), "0");
    EXPECT_EQ(Number_To_Text(std::numeric_limits<double>::denorm_min(), -1),
              "0." + std::string(323, '0') + "5");
}

TEST(NumberToText, DecimalsAboveSixteenComeBackAsSixteen)
{
    std::int16_t decimals = 20;
    EXPECT_EQ(Number_To_Text(0.12345678901234567, decimals), "0.123456789012346");
    EXPECT_EQ(decimals, 16);

    std::int16_t unrounded = -1;
    EXPECT_EQ(Number_To_Text(2.5, unrounded), "2.5");
    EXPECT_EQ(unrounded, -1);

    std::int16_t forText = 30;
    EXPECT_EQ(Number_To_Text(std::string("abc"), forText), "abc");
    EXPECT_EQ(forText, 16);
}

TEST(NumberToText, TextsComeBackUnchanged)
{
    EXPECT_EQ(Number_To_Text(std::string(".5"), 2), ".5");
    EXPECT_EQ(Number_To_Text(std::string("-.25"), 0), "-.25");
    EXPECT_EQ(Number_To_Text(std::string(""), 3), "");
    std::int16_t decimals = 2;
    const std::vector<std::string> texts{".5", "x", ""};
    EXPECT_EQ(Number_To_Text(texts, decimals), texts);
}

TEST(NumberToText, ArraysElementByElement)
{
    std::int16_t decimals = 18;
    EXPECT_EQ(Number_To_Text(std::vector<double>{0.5, -0.25, 1234.5678, -0.0}, 2),
              (std::vector<std::string>{"0.5", "-0.25", "1234.57", "0"}));
    EXPECT_EQ(Number_To_Text(std::vector<double>{1.0 / 3.0}, decimals),
              (std::vector<std::string>{"0.333333333333333"}));
    EXPECT_EQ(decimals, 16);
    EXPECT_TRUE(Number_To_Text(std::vector<double>{}, 2).empty());
}

TEST(NumberToText, NonFiniteValuesAreNamedAndNotReadBack)
{
    EXPECT_EQ(Number_To_Text(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(Number_To_Text(std::numeric_limits<double>::infinity(), 2), "Inf");
    EXPECT_EQ(Number_To_Text(-std::numeric_limits<double>::infinity(), 2), "-Inf");
    for (const char* text : {"NaN", "Inf", "-Inf"})
        EXPECT_FALSE(Is_Number(text)) << text;
}

TEST(ReadNumber, AcceptedTexts)
{
    struct Case { const char* text; double expected; };
    const Case cases[] = {
        {"100.5", 100.5},
        {"4343.32", 4343.32},
        {"-6532.21", -6532.21},
        {" 200 ", 200.0},
        {"\t7\t", 7.0},
        {"+5", 5.0},
        {".5", 0.5},
        {"-.25", -0.25},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1.5E-2", 0.015},
        {"2e+2", 200.0},
        {"0.1", 0.1},
        {"123456789.123456789", 123456789.123456789},
        {"007", 7.0},
        {"1e-400", 0.0},  // too small for a double: zero
    };
    for (const auto& c : cases) {
        const auto value = Read_Number(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.expected) << c.text;
        EXPECT_TRUE(Is_Number(c.text)) << c.text;
    }
}

TEST(ReadNumber, RefusedTexts)
{
    for (const char* text : {"", " ", ".", "-", "+", "12,5", "1,000", "1.000.5", "1 000", "12a", "a12",
                             "inf", "-inf", "Infinity", "nan", "NaN", "1e400", "-1e400", "0x10", "&H10",
                             "1e", "1e+", "e5", "1d3", "+-1", "- 5", "5-", "1.5.e3", "#32", "&31"}) {
        EXPECT_FALSE(Read_Number(text).has_value()) << text;
        EXPECT_FALSE(Is_Number(text)) << text;
    }
}

TEST(ReadLeadingNumber, TheLongestNumberAtTheStart)
{
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"12abc", 12},   {"  -1.5xyz", -1.5}, {"1e5x", 1e5}, {"1e", 1},      {"1e+", 1}, {"2E-2m", 0.02},
        {".5.5", 0.5},   {"12,5", 12},        {"7", 7},      {"", 0},        {"abc", 0}, {"inf", 0},
        {"-", 0},        {".", 0},            {"1e400", 0},  {"\t3 4", 3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Read_Leading_Number(c.text), c.expected) << c.text;
}

TEST(NumberText, WrittenTextsReadBack)
{
    for (const double value : {0.5, -0.25, 4343.32, 1e20, 1e-5, -123456.789012345, 1e300}) {
        const auto text = Number_To_Text(value, -1);
        const auto read = Read_Number(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_DOUBLE_EQ(*read, value) << text;
    }
}

// Every finite double, written with any number of decimals, gives a text that the
// reader takes: the largest doubles, subnormals and a spread of bit patterns.
TEST(NumberText, EveryFiniteNumberWrittenReadsBack)
{
    std::vector<double> values = {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::nextafter(std::numeric_limits<double>::max(), 0.0), 9.999999999999999e307,
                                  1.797693134862315e308, 0.1 + 0.2};
    std::uint64_t bits = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 2000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (const double value : values)
        for (const double signedValue : {value, -value})
            for (const int decimals : {-1, 0, 3, 16}) {
                const std::string text = Number_To_Text(signedValue, decimals);
                const auto read = Read_Number(text);
                ASSERT_TRUE(read.has_value()) << text;
                // At most 15 significant digits are kept: the value comes back to
                // within a unit of the 15th digit (or of the decimals kept).
                const double digitUnit = std::fabs(signedValue) * 1e-14;
                const double decimalUnit = decimals >= 0 ? std::pow(10.0, -decimals) : 0.0;
                EXPECT_LE(std::fabs(*read - signedValue), std::max(digitUnit, decimalUnit)) << text;
            }
}

namespace {

// A C++ locale that writes "," as the decimal point and "." between thousands.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(NumberText, CommaLocaleInTheEnvironmentChangesNothing)
{
    // The C library's locale too, as Qt sets it from a Greek user's environment.
    ScopedGreekLocale greek;
    ASSERT_TRUE(greek.active()) << greek.error();
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));

    EXPECT_EQ(Number_To_Text(1234.5678, 2), "1234.57");
    EXPECT_EQ(Number_To_Text(-0.25, 3), "-0.25");
    EXPECT_EQ(Read_Number("12.5"), 12.5);
    EXPECT_FALSE(Read_Number("12,5").has_value());
    EXPECT_FALSE(Read_Number("1.234,5").has_value());

    std::locale::global(previous);
}
