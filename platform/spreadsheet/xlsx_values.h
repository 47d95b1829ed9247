#pragma once
// How the parts of an .xlsx package write flags, whole numbers and numbers in their
// attributes and values; what the units of the .xlsx reader share.

#include "platform/numbers/number_reading.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace workbook::reading {

inline bool isTrue(const std::optional<std::string>& value, bool absent = false)
{
    if (!value)
        return absent;
    return *value == "1" || *value == "true" || *value == "on";
}

inline std::optional<double> numberOf(std::string_view text)
{
    return number_reading::readNumber(text);
}

inline long long wholeOf(const std::optional<std::string>& text, long long fallback)
{
    if (!text)
        return fallback;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc() && end == text->data() + text->size() ? value : fallback;
}

}  // namespace workbook::reading
