#pragma once
// The pattern of a hatch as drawing files hold it: families of parallel lines, each
// given by its angle, a point one of its lines passes through, the step from one line
// to the next and the dashes along them, already at the hatch's pattern scale and
// angle. Other programs draw a hatch from these lines, not from its pattern's name, so
// a hatch keeps those its file gives it, and one the program makes gets those of what
// its pattern's name stands for.

#include "platform/cad/drawing_types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace cad {

// One family of parallel lines.
struct HatchPatternLine {
    double angle = 0.0;                   // degrees
    double baseX = 0.0, baseY = 0.0;      // a point one of the lines passes through
    double offsetX = 0.0, offsetY = 0.0;  // from one line to the next
    // Along each line, repeated: a dash (positive length), a gap (negative) or a dot
    // (0). None: the lines are unbroken.
    std::vector<double> dashes;
    friend bool operator==(const HatchPatternLine&, const HatchPatternLine&) = default;
};

// What a hatch's pattern may hold, as the file reader keeps it: a pattern of a file
// with more lines, or a line with more dash items, keeps the first ones and the load
// says so.
constexpr std::size_t kMaxPatternLines = 1000;
constexpr std::size_t kMaxPatternDashes = 100;

struct HatchPattern {
    // How areas inside areas are filled: 0 alternately from the outside in, 1 only the
    // outermost area, 2 all that the outer boundary holds.
    int style = 0;
    // Where the lines come from, as files name it: 0 user-defined, 1 predefined (the
    // program's own patterns), 2 custom.
    int type = 1;
    bool doubled = false;  // a user-defined pattern crossed by itself at 90°, as files flag it
    std::vector<HatchPatternLine> lines;
    friend bool operator==(const HatchPattern&, const HatchPattern&) = default;

    // The lines scaled by `factor` about the drawing's origin, as a change of the
    // hatch's pattern scale does.
    HatchPattern scaled(double factor) const;
    // The lines turned by `radians` anticlockwise about (aboutX, aboutY).
    HatchPattern turned(double radians, double aboutX = 0.0, double aboutY = 0.0) const;
    // The lines moved with their hatch.
    HatchPattern moved(double dx, double dy) const;
    // Every number of every line finite: false where a change took one past the range
    // of doubles, which no file can hold.
    bool isFinite() const;
};

// The pattern the program gives a hatch it makes, at scale 1 and angle 0, for the
// pattern's name: no lines for "SOLID"; for any other name the lines at 45° 3.175
// units apart of ANSI31 (metric), which is what the drawing window draws every
// pattern hatch with.
HatchPattern ownPattern(const std::string& patternName);

}  // namespace cad
