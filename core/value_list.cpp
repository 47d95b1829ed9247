#include "core/value_list.h"

#include <charconv>
#include <cmath>

namespace {

// A text that reads wholly as a finite number with "." as decimal point,
// surrounding blanks allowed; the reading never depends on the locale.
std::optional<double> readNumberText(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+')
        ++begin;
    double number = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

}  // namespace

std::optional<double> Value::asNumber() const
{
    if (isEmpty())
        return 0.0;
    if (isNumber())
        return number();
    if (isText())
        return readNumberText(text());
    return std::nullopt;
}
