#pragma once
// How the parts of an .xlsx package write flags and whole numbers in their
// attributes and values; what the units of the .xlsx reader share. Their other
// numbers are read by number_reading::readNumber.

#include <charconv>
#include <optional>
#include <string>
#include <system_error>

namespace workbook::reading {

inline bool isTrue(const std::optional<std::string>& value, bool absent = false)
{
    if (!value)
        return absent;
    return *value == "1" || *value == "true" || *value == "on";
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
