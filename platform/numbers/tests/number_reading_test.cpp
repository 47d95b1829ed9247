#include "platform/numbers/number_reading.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using number_reading::readLeading;
using number_reading::readNumber;

TEST(NumberReading, WholeTextsBlanksAndRange)
{
    const double smallest = std::numeric_limits<double>::denorm_min();
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        // Blanks around a number: every Unicode white space, pasted or typed.
        {"50", 50},
        {" 50\t", 50},
        {"12\n", 12},
        {"5\r", 5},
        {"\r\n7\r\n", 7},
        {"\v8\f", 8},
        {"50\u00A0", 50},          // no-break space
        {"\u202F-2.5\u2009", -2.5},  // narrow no-break and thin space
        {"\u3000" "3\u2028", 3},    // ideographic space, line separator
        {"\u00851\u1680", 1},
        // Blanks are only around the number, never inside it or in its place.
        {"", std::nullopt},
        {" \u00A0\n", std::nullopt},
        {"1 000", std::nullopt},
        {"1\u00A0000", std::nullopt},
        {"- 5", std::nullopt},
        {"\u200B5", std::nullopt},  // a zero-width space is no blank
        // The forms of a number.
        {"+5", 5},
        {".5", 0.5},
        {"5.", 5},
        {"1.5e3", 1500},
        {"2E-4", 2e-4},
        {"12,5", std::nullopt},
        {"1.000.5", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        // Range: too large is no number, too small is 0.
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.8e308", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e-400", 0},
        {"-1e-400", 0},
        {"0.0000000000000000000000001e-300", 0},
        {"4.9406564584124654e-324", smallest},
        {"0e999999999999", 0},
        {"123456789012345678901234567890e-40", 123456789012345678901234567890e-40},
    };
    for (const Case& c : cases) {
        const auto value = readNumber(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(NumberReading, LeadingNumberAndTheBytesItTakes)
{
    struct Case {
        std::string text;
        double value;
        std::size_t length;
    };
    const Case cases[] = {
        {"12abc", 12, 2},
        {"\u00A0 12,5", 12, 5},  // two bytes of the no-break space, the blank, "12"
        {"\n-3.25m", -3.25, 6},
        {"1e5x", 100000, 3},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"2.5E-1;", 0.25, 6},
        {"1e-400 m", 0, 6},
        {"abc", 0, 0},
        {"", 0, 0},
        {"  ", 0, 0},
        {"inf", 0, 0},
        {"1e400", 0, 0},  // too large: no number
    };
    for (const Case& c : cases) {
        const auto leading = readLeading(c.text);
        EXPECT_EQ(leading.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(leading.length, c.length) << '"' << c.text << '"';
    }
}

TEST(NumberReading, MillionDigitTextsAgainstTheirExactValues)
{
    // Over a million digits, the digits and the exponent both decide whether a value
    // is too large or too small; each value below is a power of ten by hand.
    const std::string zeros(1'000'001, '0');
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"0." + zeros + "1e1000003", 10},            // 10^-1000002 · 10^1000003
        {"1" + zeros + "e-1000001", 1},              // 10^1000001 · 10^-1000001
        {"-1" + zeros + "e-1000003", -0.01},
        {"0." + zeros + "1e999999999", std::nullopt},  // 10^998999997: too large
        {"0." + zeros + "1e+99999999999999999999", std::nullopt},
        {"1" + zeros + "e-999999999", 0},              // 10^-998999998: too small
        {"1" + zeros + "e-99999999999999999999", 0},
        {"1" + zeros, std::nullopt},                   // 10^1000001
        {"0." + zeros + "1", 0},                       // 10^-1000002
    };
    for (const Case& c : cases) {
        const std::string shown = c.text.substr(0, 8) + "…" + c.text.substr(c.text.size() - 14);
        const auto value = readNumber(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << shown;
        if (value) {
            EXPECT_EQ(*value, *c.value) << shown;
        }
        // The leading reading agrees, and takes the whole number or nothing.
        const auto leading = readLeading(c.text + "m");
        EXPECT_EQ(leading.value, c.value.value_or(0)) << shown;
        EXPECT_EQ(leading.length, c.value ? c.text.size() : 0) << shown;
    }
}
