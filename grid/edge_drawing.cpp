#include "grid/edge_drawing.h"

#include <cstdlib>

namespace edge_drawing {

namespace {

constexpr QRgb Highlight = 0xFFFFFFFF;
constexpr QRgb Light = 0xFFDFDFDF;
constexpr QRgb Shadow = 0xFF808080;
constexpr QRgb DarkShadow = 0xFF000000;
constexpr QRgb Frame = 0xFF000000;

struct RingColours {
    QRgb topLeft;
    QRgb bottomRight;
};

// One ring of an edge, inset by `inset` pixels; the bottom and right lines are drawn
// last, so they own the two corners they share with the top and left lines.
void drawRing(const FillFn& fill, int x1, int y1, int x2, int y2, int inset, int sides, RingColours c)
{
    x1 += inset;
    y1 += inset;
    x2 -= inset;
    y2 -= inset;
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w <= 0 || h <= 0)
        return;
    if (sides & Top)
        fill(x1, y1, w, 1, c.topLeft);
    if (sides & Left)
        fill(x1, y1, 1, h, c.topLeft);
    if (sides & Bottom)
        fill(x1, y2 - 1, w, 1, c.bottomRight);
    if (sides & Right)
        fill(x2 - 1, y1, 1, h, c.bottomRight);
}

// Whether a colour can be told from the background: some channel differs clearly.
bool standsOut(QRgb colour, QRgb background)
{
    constexpr int MinDifference = 48;
    return std::abs(qRed(colour) - qRed(background)) >= MinDifference
        || std::abs(qGreen(colour) - qGreen(background)) >= MinDifference
        || std::abs(qBlue(colour) - qBlue(background)) >= MinDifference;
}

} // namespace

void Draw_Check_Box_Frame(const FillFn& fill, int x1, int y1, int x2, int y2, QRgb background)
{
    const QRgb topLeft = standsOut(Shadow, background) ? Shadow : DarkShadow;
    const QRgb bottomRight = standsOut(Highlight, background) ? Highlight : Shadow;
    drawRing(fill, x1, y1, x2, y2, 0, AllSides, {topLeft, bottomRight});
    drawRing(fill, x1, y1, x2, y2, 1, AllSides, {DarkShadow, Light});
}

void Draw_Edge(const FillFn& fill, int x1, int y1, int x2, int y2, int border, int sides)
{
    if (sides & Mono) {
        drawRing(fill, x1, y1, x2, y2, 0, sides, {Frame, Frame});
        return;
    }
    const bool hasOuter = border & (RaisedOuter | SunkenOuter);
    if (border & RaisedOuter)
        drawRing(fill, x1, y1, x2, y2, 0, sides, {Light, DarkShadow});
    else if (border & SunkenOuter)
        drawRing(fill, x1, y1, x2, y2, 0, sides, {Shadow, Highlight});
    // An inner ring alone lies on the rectangle's edge.
    const int inset = hasOuter ? 1 : 0;
    if (border & RaisedInner)
        drawRing(fill, x1, y1, x2, y2, inset, sides, {Highlight, Shadow});
    else if (border & SunkenInner)
        drawRing(fill, x1, y1, x2, y2, inset, sides, {DarkShadow, Light});
}

void Draw_Border_Style(const FillFn& fill, int width, int height, int style)
{
    switch (style) {
    case 1: Draw_Edge(fill, 0, 0, width, height, RaisedOuter, AllSides | Mono); break;
    case 2:
        Draw_Edge(fill, 0, 0, width, height, RaisedInner, TopLeft);
        Draw_Edge(fill, 0, 0, width, height, RaisedOuter, BottomRight);
        break;
    case 3: Draw_Edge(fill, 0, 0, width, height, Raised, AllSides); break;
    case 4:
        Draw_Edge(fill, 0, 0, width, height, SunkenInner, TopLeft);
        Draw_Edge(fill, 0, 0, width, height, SunkenOuter, BottomRight);
        break;
    case 5: Draw_Edge(fill, 0, 0, width, height, Sunken, AllSides); break;
    case 6: Draw_Edge(fill, 0, 0, width, height, Etched, AllSides); break;
    case 7: Draw_Edge(fill, 0, 0, width, height, Bump, AllSides); break;
    default: break; // 0 and values outside the styles: no border
    }
}

} // namespace edge_drawing
