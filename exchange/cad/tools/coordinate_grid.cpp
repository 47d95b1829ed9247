/*
 * Turns a map scale and two corner points into the lines and labels of a coordinate grid, as plain
 * data. Plan_Grid fixes the step first, then the corners as multiples of it, and the helpers read
 * both from the shared GridPlan, so those fields must be set before addSquares or addCrosses runs.
 * Grid_Entity_Count repeats the same rounding and counts arithmetically, so a change to what is
 * drawn has to be made in both places.
 */
#include "exchange/cad/tools/coordinate_grid.h"

#include <cmath>

namespace cad_tools {
namespace {

constexpr double kTextHeightPerScale = 0.003;
constexpr double kCrossSizePerScale = 0.01;

// Nearest integer, halves to the even one (the default rounding mode).
std::int64_t roundHalfEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value));
}

// The grid values from start to end in steps: none when start is above end.
std::vector<std::int64_t> stepsFrom(double start, double end, std::int64_t step)
{
    std::vector<std::int64_t> values;
    const std::int64_t last = roundHalfEven(end);
    // The step must be above zero or this loop would not end; the public functions return early on
    // a smaller one.
    for (std::int64_t v = roundHalfEven(start); v <= last; v += step)
        values.push_back(v);
    return values;
}

std::int64_t stepCount(double start, double end, std::int64_t step)
{
    const std::int64_t first = roundHalfEven(start);
    const std::int64_t last = roundHalfEven(end);
    // Both ends count, hence the + 1: from 1020 to 1100 in steps of 20 gives 80 / 20 + 1 = 5, as
    // many values as stepsFrom lists.
    return last < first ? 0 : (last - first) / step + 1;
}

void addSquares(GridPlan& grid)
{
    const auto s = grid.step;
    for (const auto x : stepsFrom(grid.x1, grid.x2, s))
        grid.lines.push_back({{double(x), grid.y1}, {double(x), grid.y2}});
    for (const auto y : stepsFrom(grid.y1, grid.y2, s))
        grid.lines.push_back({{grid.x1, double(y)}, {grid.x2, double(y)}});
}

void addCrosses(GridPlan& grid, int scale)
{
    const double x1 = grid.x1, y1 = grid.y1, x2 = grid.x2, y2 = grid.y2;
    const auto s = grid.step;
    grid.lines.push_back({{x1, y1}, {x1, y2}});
    grid.lines.push_back({{x1, y1}, {x2, y1}});
    grid.lines.push_back({{x2, y1}, {x2, y2}});
    grid.lines.push_back({{x2, y2}, {x1, y2}});
    // Half the length of a cross, in drawing units: scale 200 gives 200 * 0.01 / 2 = 1.
    const double arm = scale * kCrossSizePerScale / 2;
    // The inner nodes start one step inside the border, since the edges get ticks instead of
    // crosses. A grid only one step wide has none.
    const auto innerX = stepsFrom(x1 + s, x2 - s, s);
    const auto innerY = stepsFrom(y1 + s, y2 - s, s);
    for (const auto x : innerX)
        for (const auto y : innerY) {
            grid.lines.push_back({{x - arm, double(y)}, {x + arm, double(y)}});
            grid.lines.push_back({{double(x), y - arm}, {double(x), y + arm}});
        }
    // Ticks point inwards from the border and are one arm long, half a cross.
    for (const auto y : innerY) {
        grid.lines.push_back({{x1, double(y)}, {x1 + arm, double(y)}});
        grid.lines.push_back({{x2, double(y)}, {x2 - arm, double(y)}});
    }
    for (const auto x : innerX) {
        grid.lines.push_back({{double(x), y1}, {double(x), y1 + arm}});
        grid.lines.push_back({{double(x), y2}, {double(x), y2 - arm}});
    }
}

}  // namespace

std::int64_t Grid_Step(int scale)
{
    return roundHalfEven(scale / 10.0);
}

double Round_To_Step(double value, std::int64_t step)
{
    return static_cast<double>(roundHalfEven(value / static_cast<double>(step)) * step);
}

std::int64_t Grid_Entity_Count(int scale, int style, GridPoint lowerLeft, GridPoint upperRight)
{
    const std::int64_t s = Grid_Step(scale);
    // A scale of 5 or less rounds to a step of 0, which would then be a divisor.
    if (s <= 0)
        return 0;
    const double x1 = Round_To_Step(lowerLeft.x, s), y1 = Round_To_Step(lowerLeft.y, s);
    const double x2 = Round_To_Step(upperRight.x, s), y2 = Round_To_Step(upperRight.y, s);
    const std::int64_t columns = stepCount(x1, x2, s);
    const std::int64_t rows = stepCount(y1, y2, s);
    const std::int64_t labels = columns + rows;
    if (style == 1)
        return columns + rows + labels;
    const std::int64_t innerColumns = stepCount(x1 + s, x2 - s, s);
    const std::int64_t innerRows = stepCount(y1 + s, y2 - s, s);
    // Four border lines, two strokes per inner node, two ticks per inner row and column, then the
    // labels. With 5 columns and 4 rows: 4 + 2*3*2 + 2*2 + 2*3 + 9 = 35.
    return 4 + 2 * innerColumns * innerRows + 2 * innerRows + 2 * innerColumns + labels;
}

GridPlan Plan_Grid(int scale, int style, GridPoint lowerLeft, GridPoint upperRight)
{
    GridPlan grid;
    grid.step = Grid_Step(scale);
    if (grid.step <= 0)
        return grid;
    grid.height = scale * kTextHeightPerScale;
    grid.x1 = Round_To_Step(lowerLeft.x, grid.step);
    grid.y1 = Round_To_Step(lowerLeft.y, grid.step);
    grid.x2 = Round_To_Step(upperRight.x, grid.step);
    grid.y2 = Round_To_Step(upperRight.y, grid.step);
    if (style == 1)
        addSquares(grid);
    else
        addCrosses(grid, scale);
    // Half the text height sets the labels off from the border and shifts them against their grid
    // line.
    const double half = grid.height / 2;
    for (const auto y : stepsFrom(grid.y1, grid.y2, grid.step))
        grid.rowLabels.push_back({std::to_string(y), {grid.x1 - half, y - half}});
    for (const auto x : stepsFrom(grid.x1, grid.x2, grid.step))
        grid.columnLabels.push_back({std::to_string(x), {x + half, grid.y1 - half}});
    return grid;
}

}  // namespace cad_tools
