/*
 * Makes the changed copies of a hatch's line families and builds the pattern for a given name.
 * Scaling, turning and moving each work on a copy and leave the original as it was, so they can be
 * chained. They do not check their results: a caller asks isFinite afterwards.
 */
#include "platform/cad/hatch_pattern.h"

#include <algorithm>
#include <cmath>

namespace cad {

namespace {

// ANSI31 in millimetres: lines at 45°, an eighth of an inch apart.
constexpr double kOwnLineAngle = 45.0;
constexpr double kOwnLineSpacing = 3.175;

bool allFinite(std::initializer_list<double> numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), [](double n) { return std::isfinite(n); });
}

}  // namespace

// Base points scale too, since the fixed point is the drawing's origin; angles, style and type
// stay.
HatchPattern HatchPattern::scaled(double factor) const
{
    HatchPattern out = *this;
    for (HatchPatternLine& line : out.lines) {
        line.baseX *= factor;
        line.baseY *= factor;
        line.offsetX *= factor;
        line.offsetY *= factor;
        for (double& dash : line.dashes)
            dash *= factor;
    }
    return out;
}

// The stored angle keeps its sign: 0 turned by minus a quarter turn becomes about -90, not 270.
HatchPattern HatchPattern::turned(double radians, double aboutX, double aboutY) const
{
    if (radians == 0.0)
        return *this;  // to the digit
    HatchPattern out = *this;
    for (HatchPatternLine& line : out.lines) {
        const Point3 base = rotatedAbout({line.baseX, line.baseY, 0}, {aboutX, aboutY, 0}, radians);
        line.baseX = base.x;
        line.baseY = base.y;
        // The offset is a step, not a place, so it turns about the origin; turning it about the
        // given point would change its length.
        const Point3 offset = rotatedAbout({line.offsetX, line.offsetY, 0}, {}, radians);
        line.offsetX = offset.x;
        line.offsetY = offset.y;
        // By remainder, so that turns that add up keep the angle within a turn.
        line.angle = std::fmod(line.angle + radians * (180.0 / M_PI), 360.0);
    }
    return out;
}

HatchPattern HatchPattern::moved(double dx, double dy) const
{
    HatchPattern out = *this;
    for (HatchPatternLine& line : out.lines) {
        line.baseX += dx;
        line.baseY += dy;
    }
    return out;
}

bool HatchPattern::isFinite() const
{
    // A pattern without lines counts as finite.
    return std::all_of(lines.begin(), lines.end(), [](const HatchPatternLine& line) {
        return allFinite({line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY}) &&
               std::all_of(line.dashes.begin(), line.dashes.end(), [](double d) { return std::isfinite(d); });
    });
}

HatchPattern ownPattern(const std::string& patternName)
{
    HatchPattern pattern;
    if (sameName(patternName, "SOLID"))
        return pattern;
    // The step from one line to the next is square to the lines.
    const double across = (kOwnLineAngle + 90.0) * (M_PI / 180.0);
    HatchPatternLine line;
    line.angle = kOwnLineAngle;
    // At 135° the step is about (-2.245, 2.245), whose length is 3.175.
    line.offsetX = kOwnLineSpacing * std::cos(across);
    line.offsetY = kOwnLineSpacing * std::sin(across);
    pattern.lines.push_back(line);
    return pattern;
}

}  // namespace cad
