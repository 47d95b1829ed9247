#pragma once
// The program's one number reader.
//
// Every number the program reads from a text (a box, a grid cell, a window's
// input, a workbook file) goes through these rules, so that a text is a number in
// one place exactly when it is a number in every other. "." is the only decimal
// point whatever the locale; the C library's locale-dependent conversions are
// never used. Plain C++ over UTF-8 text, so that every layer can link it.

#include <cstddef>
#include <optional>
#include <string_view>

namespace number_reading {

// The text without the blanks around it: every Unicode white space (space, tab,
// line feed, carriage return, vertical tab, form feed, the no-break spaces, the
// typographic spaces, the line and paragraph separators), as UTF-8.
std::string_view trimBlanks(std::string_view text);

// The whole text, blanks around it aside, as one number: an optional sign, digits
// with at most one "." (".5" and "5." included, at least one digit) and an optional
// exponent ("1.5e3", "2E-4"). Refuses everything else: "", "12,5", "1.000.5",
// thousands separators, "inf", "nan", hexadecimal, and any value too large for a
// double. A value too small for a double reads as 0.
std::optional<double> readNumber(std::string_view text);

// The longest number at the start of the text, blanks before it skipped, read as
// readNumber reads it; an exponent counts only when digits follow the "e" ("1e"
// is 1). length counts the bytes used, blanks included; a text that does not begin
// with a number, or whose number is too large, gives value 0 and length 0.
struct LeadingNumber {
    double value = 0;
    std::size_t length = 0;
};
LeadingNumber readLeading(std::string_view text);

}  // namespace number_reading
