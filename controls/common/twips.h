#pragma once
// Window measures given in twips (1440 to the inch) turned into pixels, one rule
// for every window and control of the program.
//
// Qt lays widgets out in device-independent pixels of 96 to the inch and scales
// them to the screen itself (high-DPI scaling), so a pixel here is 15 twips
// whatever the screen's resolution; scaling again by the screen's dots per inch
// would count the screen's scale twice.

#include <QRect>
#include <QSize>

#include <cmath>

namespace twips {

inline constexpr double kPerPixel = 15.0;

inline int toPixels(double twipValue) { return static_cast<int>(std::lround(twipValue / kPerPixel)); }

inline double fromPixels(double pixels) { return pixels * kPerPixel; }

// A place and size given in twips, in pixels.
inline QRect toPixels(double left, double top, double width, double height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

inline QSize toPixels(double width, double height) { return {toPixels(width), toPixels(height)}; }

}  // namespace twips
