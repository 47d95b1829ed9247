#pragma once
// UTF-8 encoding of one code point, for the file readers that decode escapes and
// code pages into the UTF-8 text they hand on.

#include <string>

namespace files {

// Appends the UTF-8 bytes of c to out.
void appendUtf8(std::string& out, char32_t c);

}  // namespace files
