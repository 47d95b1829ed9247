#pragma once
// Three-dimensional edges in the classic grey look: raised and sunken button faces,
// the grid's outer border styles and check boxes. Drawing goes through a fill
// callback so that the same edges land on the grid's retained image or on a widget.

#include <QRgb>
#include <functional>

namespace edge_drawing {

// Which ring of a two-pixel edge, and how it looks.
enum Border : int {
    RaisedOuter = 0x1, SunkenOuter = 0x2, RaisedInner = 0x4, SunkenInner = 0x8,
    Raised = RaisedOuter | RaisedInner, Sunken = SunkenOuter | SunkenInner,
    Etched = SunkenOuter | RaisedInner, Bump = RaisedOuter | SunkenInner
};
enum Sides : int {
    Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8,
    TopLeft = Top | Left, BottomRight = Bottom | Right, AllSides = 0xF,
    Mono = 0x8000 // a flat one-colour frame
};

// Fills the rectangle x, y, w, h with one colour.
using FillFn = std::function<void(int x, int y, int w, int h, QRgb rgb)>;

// Draws the edge on the rectangle (x1, y1)–(x2, y2), right and bottom excluded.
void Draw_Edge(const FillFn& fill, int x1, int y1, int x2, int y2, int border, int sides);

// The frame of a check box on the rectangle (x1, y1)–(x2, y2): a sunken edge whose
// outer ring stands out from the colour around the box. The classic ring (grey at the
// top and left, white at the bottom and right) vanishes on a cell of its own colour,
// so a side whose colour lies too close to the background is drawn darker instead.
void Draw_Check_Box_Frame(const FillFn& fill, int x1, int y1, int x2, int y2, QRgb background);

// The border of the grid control for a border style 0 … 7; others draw nothing.
void Draw_Border_Style(const FillFn& fill, int width, int height, int style);

} // namespace edge_drawing
