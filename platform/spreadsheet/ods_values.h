#pragma once
// How an .ods package writes counts in its attributes and settings; what the units
// of the .ods reader share. Its plain numbers are read by number_reading::readNumber.

#include <optional>
#include <string_view>

namespace workbook::reading {

// A whole number of digits only, within [0, limit]; nothing otherwise.
inline std::optional<long long> digitsWithin(std::string_view text, long long limit)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= limit ? std::optional<long long>(value) : std::nullopt;
}

}  // namespace workbook::reading
