#pragma once
// Numbers as the program writes and reads them.
//
// Every number the program shows or stores is written by Number_To_Text and every
// number it reads from its own inputs is read by Read_Number. Both use "." as the
// decimal point whatever the locale: they never go through the C library's
// locale-dependent conversions, which follow the user's locale once Qt has set it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace number_text {

// The most decimals a number is written with.
inline constexpr std::int16_t kMaxDecimals = 16;

// Decimals value that leaves the number unrounded.
inline constexpr std::int16_t kUnrounded = -1;

// Writes a number in fixed notation with "." as the decimal point:
// - decimals above 16 become 16, also in the caller's variable;
// - unless decimals is negative, the value is first rounded to that many decimals,
//   an exact half of the value as written in shortest form going to the even
//   neighbour (2.5 -> 2, 3.5 -> 4, 0.125 -> 0.12, 2.675 -> 2.68);
// - then at most 15 significant digits are kept and trailing zeros dropped;
// - a "0" stands before a leading decimal point, also after a minus sign (0.5, -0.25);
// - zero is always "0", never "-0"; there is never an exponent (1e-05 is 0.00001).
// Large values are exact: rounding works on the decimal digits and never scales.
// A value that is not finite gives "NaN", "Inf" or "-Inf", which Read_Number refuses.
std::string Number_To_Text(double value, std::int16_t& decimals);
std::string Number_To_Text(double value, int decimals);

// A text is returned unchanged, whatever it looks like.
std::string Number_To_Text(const std::string& text, std::int16_t& decimals);
std::string Number_To_Text(const std::string& text, int decimals);

// Element by element; a list of texts comes back unchanged.
std::vector<std::string> Number_To_Text(const std::vector<double>& values, std::int16_t& decimals);
std::vector<std::string> Number_To_Text(const std::vector<double>& values, int decimals);
std::vector<std::string> Number_To_Text(const std::vector<std::string>& texts, std::int16_t& decimals);

// The program's number reader (platform/numbers/number_reading.h): the whole text,
// blanks around it aside, as one number with "." as the decimal point; "12,5",
// "inf", "nan" and a value too large for a double give nothing, a value too small
// for a double reads as 0.
std::optional<double> Read_Number(std::string_view text);

// The numeric test: true exactly when Read_Number gives a value.
bool Is_Number(std::string_view text);

// The longest number at the start of the text (blanks before it skipped), read as
// Read_Number reads it: "12abc" gives 12, "1e5x" 100000, "1e" 1; 0 when the text
// does not begin with a number ("", "abc", "inf") or the number is too large.
double Read_Leading_Number(std::string_view text);

}  // namespace number_text
