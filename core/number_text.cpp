#include "core/number_text.h"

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

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the accepted grammar: [sign] digits [. digits] [e [sign] digits], with at
// least one digit in the mantissa. On success `magnitude` is the count of places
// before the decimal point of the value (negative for leading zeros after it), so
// that an out-of-range reading can be told apart as too large or too small.
bool followsNumberGrammar(std::string_view text, long& magnitude)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    long integerDigits = 0;
    long leadingZerosAfterPoint = 0;
    bool seenSignificant = false;
    bool anyDigit = false;
    for (; i < n && isDigit(text[i]); ++i) {
        anyDigit = true;
        if (text[i] != '0')
            seenSignificant = true;
        if (seenSignificant)
            ++integerDigits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && isDigit(text[i]); ++i) {
            anyDigit = true;
            if (text[i] != '0')
                seenSignificant = true;
            else if (!seenSignificant)
                ++leadingZerosAfterPoint;
        }
    }
    if (!anyDigit)
        return false;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == n || !isDigit(text[i]))
            return false;
        for (; i < n && isDigit(text[i]); ++i)
            exponent = std::min<long>(exponent * 10 + (text[i] - '0'), 1'000'000);  // saturate
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    magnitude = (integerDigits > 0 ? integerDigits : -leadingZerosAfterPoint) + exponent;
    return true;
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
    roundToDigits(d, kSignificantDigits);
    return fixedNotation(d);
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
    text = trimBlanks(text);
    long magnitude = 0;
    if (!followsNumberGrammar(text, magnitude))
        return std::nullopt;

    const bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-')
        text.remove_prefix(1);  // from_chars takes no "+"; the sign is put back below

    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return std::nullopt;  // too large for a double
        value = 0;                // too small: reads as zero
    } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

bool Is_Number(std::string_view text)
{
    return Read_Number(text).has_value();
}

double Read_Leading_Number(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    std::size_t i = start;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool anyDigit = false;
    for (; i < n && isDigit(text[i]); ++i)
        anyDigit = true;
    if (i < n && text[i] == '.')
        for (++i; i < n && isDigit(text[i]); ++i)
            anyDigit = true;
    if (!anyDigit)
        return 0;
    // An exponent counts only when digits follow it.
    std::size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            end = j;
        }
    }
    return Read_Number(text.substr(start, end - start)).value_or(0);
}

}  // namespace number_text
