#include "platform/cad/color_index.h"

#include <cmath>

namespace cad {

namespace {

std::uint32_t rgb(int r, int g, int b)
{
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

// The full-strength colour of hue step 0..23 (15 degrees each): each channel rises or
// falls in quarters of 255 between the primaries.
void hueColor(int step, double channels[3])
{
    const double h = step / 4.0;  // 0..6, one unit per 60 degrees
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    const double up = f;
    const double down = 1.0 - f;
    const double table[6][3] = {{1, up, 0}, {down, 1, 0}, {0, 1, up}, {0, down, 1}, {up, 0, 1}, {1, 0, down}};
    for (int i = 0; i < 3; ++i)
        channels[i] = table[sector][i];
}

}  // namespace

std::uint32_t indexColor(int index)
{
    switch (index) {
    case 1: return rgb(255, 0, 0);
    case 2: return rgb(255, 255, 0);
    case 3: return rgb(0, 255, 0);
    case 4: return rgb(0, 255, 255);
    case 5: return rgb(0, 0, 255);
    case 6: return rgb(255, 0, 255);
    case 7: return rgb(255, 255, 255);
    case 8: return rgb(128, 128, 128);
    case 9: return rgb(192, 192, 192);
    default: break;
    }
    if (index >= 250 && index <= 255) {
        static const int greys[6] = {51, 80, 105, 130, 190, 255};
        const int g = greys[index - 250];
        return rgb(g, g, g);
    }
    if (index < 10 || index > 249)
        return rgb(255, 255, 255);
    // Within a hue: even numbers full strength, odd numbers half strength (mixed with
    // white), in five shades from bright to dark.
    static const double shades[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
    double c[3];
    hueColor((index - 10) / 10, c);
    const int within = index % 10;
    const double shade = shades[within / 2];
    int out[3];
    for (int i = 0; i < 3; ++i) {
        double v = c[i];
        if (within % 2 == 1)
            v = 0.5 + v / 2.0;
        out[i] = static_cast<int>(std::floor(255.0 * v * shade + 1e-9));
    }
    return rgb(out[0], out[1], out[2]);
}

}  // namespace cad
