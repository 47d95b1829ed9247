#pragma once
// Texts and numbers as the DXF format writes them.
//
// Texts: releases before 2007 (AC1021) write texts in the code page that the header
// names ($DWGCODEPAGE); characters the code page lacks are written as \U+XXXX
// escapes. This program writes the Greek code page (ANSI_1253). A text value (group
// 1 of a text or an attribute) also carries the special codes %%d (°), %%p (±),
// %%c (⌀) and %%% (%).
//
// Numbers: a value is read as the type its group code stands for; a value that is
// not a number of that type (an integer of 1e300, a coordinate "inf") is refused.

#include <optional>
#include <string>
#include <string_view>

namespace cad::dxf {

// How the texts of a file are written.
struct TextEncoding {
    bool utf8 = false;  // release 2007 and later
    bool greek = false;  // the Greek code page; otherwise the Western one (ANSI_1252)
    // Set when a text held something that stands for no character (the text then has
    // U+FFFD in its place): half of a UTF-16 pair without the other, a byte the code
    // page has no character for, bytes of a UTF-8 file that are no UTF-8.
    bool* unreadable = nullptr;
};

// The file a text is written for.
struct TextTarget {
    bool utf8 = false;  // release 2007 and later: UTF-8; before, the Greek code page
    // Set when a character could not be written (the text then has "?" in its place).
    bool* unwritable = nullptr;
};

// A name (layer, block, tag, prompt, pattern) for the file. Control characters (a line
// end would split the file's pairs) and blanks at either end (readers strip them)
// become \U+XXXX escapes. A UTF-8 file takes every other character as it stands; in
// the Greek code page, characters outside it become \U+XXXX escapes too, and those
// past U+FFFF, which no escape of the older releases carries, become "?" and set
// the target's `unwritable`.
std::string encodeName(const std::string& utf8, const TextTarget& target = {});
// A text value for the file: as a name, with °, ± and ⌀ written as special codes,
// and every "%" as %%% where it could otherwise be read as the start of one.
std::string encodeTextValue(const std::string& utf8, const TextTarget& target = {});

// The bytes of a name in a file as UTF-8, its \U+XXXX escapes resolved. Bytes that are
// valid UTF-8 are taken as such whatever the header says (writers that put UTF-8 in
// older releases are common). Two escapes of the halves of a UTF-16 pair
// (\U+D835\U+DEFC) are the one character past U+FFFF that they encode.
std::string decodeName(const std::string& raw, const TextEncoding& encoding);
// A text value as UTF-8, its special codes resolved. The over- and underline switches
// (%%o, %%u, %%k) are dropped; `formattingDropped` tells whether there were any.
std::string decodeTextValue(const std::string& raw, const TextEncoding& encoding, bool& formattingDropped);

// What a group code's value is.
enum class ValueKind { Text, Real, Integer16, Integer32, Integer64 };
ValueKind valueKind(int code);

// A finite real number; blanks around it are allowed. nullopt otherwise.
std::optional<double> parseReal(std::string_view text);
// A whole number within the range of the group code's type (a real with a whole
// value, "1.0", is taken too). nullopt otherwise.
std::optional<long long> parseInteger(std::string_view text, ValueKind kind = ValueKind::Integer32);
// Whether a value is what its group code stands for.
bool isValidValue(int code, std::string_view value);

}  // namespace cad::dxf
