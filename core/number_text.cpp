#include "core/number_text.h"

#include "platform/numbers/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace number_text {
namespace {

// The significant digits a written number keeps.
constexpr int kSignificantDigits = 15;

// A finite number as decimal digits: value = ±0.d1d2…dn × 10^pointPosition, that is
// the first pointPosition digits stand before the decimal point. No leading or
// trailing zeros in digits; zero has no digits.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    long pointPosition = 0;

    bool isZero() const { return digits.empty(); }
};

void dropTrailingZeros(DecimalDigits& d)
{
    const auto last = d.digits.find_last_not_of('0');
    d.digits.erase(last == std::string::npos ? 0 : last + 1);
}

// The shortest decimal form that reads back as the same double: the number as the
// user typed it or as a computation left it, without binary noise.
DecimalDigits shortestDigits(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));

    DecimalDigits d;
    std::size_t pos = 0;
    if (text[pos] == '-') {
        d.negative = true;
        ++pos;
    }
    const auto e = text.find('e');
    for (std::size_t i = pos; i < e; ++i)
        if (text[i] != '.')
            d.digits.push_back(text[i]);
    int exponent = 0;
    const auto* expBegin = text.data() + e + 1;
    if (*expBegin == '+')
        ++expBegin;
    std::from_chars(expBegin, text.data() + text.size(), exponent);
    d.pointPosition = exponent + 1;

    const auto firstNonZero = d.digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        d.digits.clear();
        return d;
    }
    d.digits.erase(0, firstNonZero);
    d.pointPosition -= static_cast<long>(firstNonZero);
    dropTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding the rest away to the nearest, an exact
// half going to the even neighbour.
void roundToDigits(DecimalDigits& d, long keep)
{
    const auto count = static_cast<long>(d.digits.size());
    if (keep >= count)
        return;
    if (keep < 0) {  // below half a unit of the kept place
        d.digits.clear();
        return;
    }
    const std::string rest = d.digits.substr(static_cast<std::size_t>(keep));
    d.digits.resize(static_cast<std::size_t>(keep));

    bool roundUp = false;
    if (rest[0] > '5') {
        roundUp = true;
    } else if (rest[0] == '5') {
        const bool aboveHalf = rest.find_first_not_of('0', 1) != std::string::npos;
        const bool lastKeptOdd = !d.digits.empty() && ((d.digits.back() - '0') % 2 == 1);
        roundUp = aboveHalf || lastKeptOdd;
    }
    if (roundUp) {
        long i = keep - 1;
        for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i)
            d.digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPosition;
        }
    }
    dropTrailingZeros(d);
}

std::string fixedNotation(const DecimalDigits& d)
{
    if (d.isZero())
        return "0";
    std::string text = d.negative ? "-" : "";
    const auto count = static_cast<long>(d.digits.size());
    if (d.pointPosition <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-d.pointPosition), '0');
        text += d.digits;
    } else if (d.pointPosition >= count) {
        text += d.digits;
        text.append(static_cast<std::size_t>(d.pointPosition - count), '0');
    } else {
        text += d.digits.substr(0, static_cast<std::size_t>(d.pointPosition));
        text += '.';
        text += d.digits.substr(static_cast<std::size_t>(d.pointPosition));
    }
    return text;
}

std::int16_t clampDecimals(int decimals)
{
    return static_cast<std::int16_t>(std::clamp<int>(decimals, std::numeric_limits<std::int16_t>::min(),
                                                     kMaxDecimals));
}

}  // namespace

std::string Number_To_Text(double value, std::int16_t& decimals)
{
    decimals = clampDecimals(decimals);
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Inf" : "-Inf";

    DecimalDigits d = shortestDigits(value);
    if (decimals >= 0)
        roundToDigits(d, d.pointPosition + decimals);
    DecimalDigits rounded = d;
    roundToDigits(rounded, kSignificantDigits);
    std::string text = fixedNotation(rounded);
    // Next to the largest double, rounding to 15 digits can go past it
    // (1.7976931348623157e308 to 1.79769313486232e308), and the text would not read
    // back: the digits are cut there instead, so that every text written reads.
    if (!Read_Number(text)) {
        d.digits.resize(std::min<std::size_t>(d.digits.size(), kSignificantDigits));
        dropTrailingZeros(d);
        text = fixedNotation(d);
    }
    return text;
}

std::string Number_To_Text(double value, int decimals)
{
    std::int16_t clamped = clampDecimals(decimals);
    return Number_To_Text(value, clamped);
}

std::string Number_To_Text(const std::string& text, std::int16_t& decimals)
{
    decimals = clampDecimals(decimals);
    return text;
}

std::string Number_To_Text(const std::string& text, int /*decimals*/)
{
    return text;
}

std::vector<std::string> Number_To_Text(const std::vector<double>& values, std::int16_t& decimals)
{
    decimals = clampDecimals(decimals);
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (const double value : values)
        texts.push_back(Number_To_Text(value, decimals));
    return texts;
}

std::vector<std::string> Number_To_Text(const std::vector<double>& values, int decimals)
{
    std::int16_t clamped = clampDecimals(decimals);
    return Number_To_Text(values, clamped);
}

std::vector<std::string> Number_To_Text(const std::vector<std::string>& texts, std::int16_t& decimals)
{
    decimals = clampDecimals(decimals);
    return texts;
}

std::optional<double> Read_Number(std::string_view text)
{
    return number_reading::readNumber(text);
}

bool Is_Number(std::string_view text)
{
    return Read_Number(text).has_value();
}

double Read_Leading_Number(std::string_view text)
{
    return number_reading::readLeading(text).value;
}

}  // namespace number_text
