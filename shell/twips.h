#pragma once
// Window measures given in twips (1/1440 inch) turned into pixels of the screen.

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <cmath>

namespace twips {

inline double pixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

inline int toPixels(double twipValue) { return static_cast<int>(std::lround(twipValue * pixelsPerInch() / 1440.0)); }

inline double fromPixels(int pixels) { return pixels * 1440.0 / pixelsPerInch(); }

// A place and size given in twips, in pixels.
inline QRect toPixels(double left, double top, double width, double height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

inline QSize toPixels(double width, double height) { return {toPixels(width), toPixels(height)}; }

}  // namespace twips
