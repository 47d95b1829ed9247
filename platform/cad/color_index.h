#pragma once
// The 256-colour index of drawings: 1 red, 2 yellow, 3 green, 4 cyan, 5 blue,
// 6 magenta, 7 white (black on a light background), 8 and 9 greys, 10 to 249 24 hues
// in five shades of full and half strength, 250 to 255 greys.

#include <cstdint>

namespace cad {

// The colour as 0xRRGGBB; index 7 is given as white. Indices outside 1..255 give white.
std::uint32_t indexColor(int index);

}  // namespace cad
