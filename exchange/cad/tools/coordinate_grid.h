#pragma once
// The coordinate grid of a map scale: its step, the corners rounded to the nearest
// grid nodes, and every line and label it draws (full squares, or crosses at the inner
// nodes inside a border with ticks on the edges). No widget and no drawing here.
//
//     const auto grid = cad_tools::Plan_Grid(200, 1, {1013.4, 2007.9}, {1108.2, 2051.0});
//     // grid.x1 == 1020, grid.y2 == 2060, 9 lines, 4 row and 5 column labels

#include <cstdint>
#include <string>
#include <vector>

namespace cad_tools {

struct GridPoint {
    double x = 0;
    double y = 0;
};

struct GridSegment {
    GridPoint from;
    GridPoint to;
};

struct GridLabel {
    std::string text;  // the coordinate as a whole number, "-200" for −200
    GridPoint at;      // where the right-aligned label ends
};

struct GridPlan {
    std::int64_t step = 0;
    double height = 0;  // label text height
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the corners after rounding
    std::vector<GridSegment> lines;
    std::vector<GridLabel> rowLabels;     // along the left edge
    std::vector<GridLabel> columnLabels;  // along the bottom edge, read upwards
};

// The grid step of a scale denominator (200 gives 20), rounded half to even.
std::int64_t Grid_Step(int scale);

// A coordinate moved to the nearest multiple of the step; halves go to the even node.
double Round_To_Step(double value, std::int64_t step);

// How many lines and labels the grid would draw, without building it.
std::int64_t Grid_Entity_Count(int scale, int style, GridPoint lowerLeft, GridPoint upperRight);

// Style 1 squares, any other crosses. The corners must be in order (lower-left
// first); the caller checks that on the picks as they came.
GridPlan Plan_Grid(int scale, int style, GridPoint lowerLeft, GridPoint upperRight);

}  // namespace cad_tools
