#include "platform/numbers/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace number_reading {
namespace {

// The UTF-8 forms of the white space beyond ASCII.
constexpr std::string_view kWideBlanks[] = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
    "\u2007", "\u2008", "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

bool isAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The byte length of the blank at the start (or at the end) of the text, 0 when
// none is there. A whole blank at the end is a blank: no UTF-8 sequence ends in
// another's lead byte.
std::size_t blankAt(std::string_view text, bool atEnd)
{
    if (text.empty())
        return 0;
    if (isAsciiBlank(atEnd ? text.back() : text.front()))
        return 1;
    for (const std::string_view blank : kWideBlanks)
        if (atEnd ? text.ends_with(blank) : text.starts_with(blank))
            return blank.size();
    return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// No text holds 10^15 digits; the cap, ten times it and any digit count all fit a long long.
constexpr long long kExponentCap = 1'000'000'000'000'000;

// The end of the longest number at the start of the text ([sign] digits [. digits]
// [e [sign] digits], at least one mantissa digit, the exponent only with its
// digits), or 0 when the text does not begin with one. `magnitude` is the count of
// places before the decimal point of the value (negative for zeros after it), so
// that an out-of-range reading can be told apart as too large or too small.
std::size_t numberEnd(std::string_view text, long long& magnitude)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    long long integerDigits = 0;
    long long leadingZerosAfterPoint = 0;
    bool seenSignificant = false;
    bool anyDigit = false;
    for (; i < n && isDigit(text[i]); ++i) {
        anyDigit = true;
        seenSignificant = seenSignificant || text[i] != '0';
        if (seenSignificant)
            ++integerDigits;
    }
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i) {
            anyDigit = true;
            if (text[i] != '0')
                seenSignificant = true;
            else if (!seenSignificant)
                ++leadingZerosAfterPoint;
        }
    }
    if (!anyDigit)
        return 0;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        if (j < n && isDigit(text[j])) {
            // Saturated far beyond any count of digits a text can hold, so that the
            // exponent still outweighs the digits when the two are added: a cap near
            // the digit counts would call 0.(a million zeros)1e999999999 too small.
            for (; j < n && isDigit(text[j]); ++j)
                exponent = std::min<long long>(exponent * 10 + (text[j] - '0'), kExponentCap);
            if (negativeExponent)
                exponent = -exponent;
            i = j;
        }
    }
    magnitude = (integerDigits > 0 ? integerDigits : -leadingZerosAfterPoint) + exponent;
    return i;
}

// The value of a text that is exactly one number; nothing when it is too large.
std::optional<double> convert(std::string_view number, long long magnitude)
{
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-')
        number.remove_prefix(1);  // from_chars takes no "+"; the sign is put back below
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return std::nullopt;  // too large for a double
        value = 0;                // too small: reads as zero
    } else if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::string_view trimBlanks(std::string_view text)
{
    while (const std::size_t blank = blankAt(text, false))
        text.remove_prefix(blank);
    while (const std::size_t blank = blankAt(text, true))
        text.remove_suffix(blank);
    return text;
}

std::optional<double> readNumber(std::string_view text)
{
    text = trimBlanks(text);
    long long magnitude = 0;
    const std::size_t end = numberEnd(text, magnitude);
    if (end == 0 || end != text.size())
        return std::nullopt;
    return convert(text, magnitude);
}

LeadingNumber readLeading(std::string_view text)
{
    std::size_t start = 0;
    while (const std::size_t blank = blankAt(text.substr(start), false))
        start += blank;
    long long magnitude = 0;
    const std::size_t end = numberEnd(text.substr(start), magnitude);
    if (end == 0)
        return {};
    const auto value = convert(text.substr(start, end), magnitude);
    if (!value)
        return {};
    return {*value, start + end};
}

}  // namespace number_reading
