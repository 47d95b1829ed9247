// The boundary of a hatch read from its pairs: arcs become chords whatever their angles.

#include "platform/cad/dxf_hatch_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using cad::dxf::HatchReader;

namespace {

// One path of one arc edge (centre 0,0, radius 10) closed by a line edge at the centre.
HatchReader arcPath(const std::string& start, const std::string& end, bool ccw = true)
{
    const std::vector<std::pair<int, std::string>> pairs = {
        {2, "SOLID"}, {70, "1"}, {91, "1"}, {92, "1"}, {93, "2"},
        {72, "2"},    {10, "0"}, {20, "0"}, {40, "10"}, {50, start}, {51, end}, {73, ccw ? "1" : "0"},
        {72, "1"},    {10, "0"}, {20, "0"}, {11, "0"},  {21, "0"},
        {97, "0"},    {75, "0"}, {76, "1"}, {98, "0"}};
    HatchReader reader;
    for (const auto& [code, value] : pairs)
        reader.pair(code, value);
    reader.finish();
    return reader;
}

double angleOf(const cad::Point3& p) { return std::atan2(p.y, p.x) * 180.0 / M_PI; }

}  // namespace

// Angles far beyond one turn reduce to it at once: no loop runs by the angle's size,
// and an arc has at most a turn's chords (72) whatever it says.
TEST(HatchReader, HugeArcAnglesReduceToOneTurn)
{
    const struct {
        const char* start;
        const char* end;
    } cases[] = {{"1e300", "90"}, {"0", "-1e300"}, {"1e15", "1e16"}, {"-1.7976931348623157e308", "1.7e308"}};
    for (const auto& c : cases) {
        const HatchReader reader = arcPath(c.start, c.end);
        ASSERT_EQ(reader.loops().size(), 1u) << c.start << " " << c.end;
        const auto& loop = reader.loops()[0];
        EXPECT_LE(loop.size(), 72u + 1u) << c.start << " " << c.end;
        for (const cad::Point3& p : loop)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.start << " " << c.end;
    }
}

// Ordinary arcs keep their place: the sweep runs anticlockwise from start to end,
// across 0° where the end is the smaller, mirrored for a clockwise edge.
TEST(HatchReader, ArcChordsFollowTheSweep)
{
    const struct {
        const char* start;
        const char* end;
        bool ccw;
        double first, sweep;  // degrees of the first point, and the sweep
    } cases[] = {{"0", "90", true, 0, 90},      {"350", "10", true, -10, 20},   {"720", "810", true, 0, 90},
                 {"30", "30", true, 30, 360},   {"0", "90", false, 0, -90},     {"-90", "0", true, -90, 90}};
    for (const auto& c : cases) {
        const HatchReader reader = arcPath(c.start, c.end, c.ccw);
        ASSERT_EQ(reader.loops().size(), 1u);
        const auto& loop = reader.loops()[0];
        const auto chords = static_cast<double>(loop.size() - 1);  // the last point is the line edge's
        EXPECT_NEAR(std::hypot(loop[0].x, loop[0].y), 10.0, 1e-9);
        EXPECT_NEAR(std::remainder(angleOf(loop[0]) - c.first, 360.0), 0.0, 1e-9) << c.start << " " << c.end;
        // The chords step evenly by the sweep over their number.
        EXPECT_NEAR(std::remainder(angleOf(loop[1]) - angleOf(loop[0]) - c.sweep / chords, 360.0), 0.0, 1e-9)
            << c.start << " " << c.end;
        EXPECT_EQ(chords, std::ceil(std::abs(c.sweep) / 5.0)) << c.start << " " << c.end;
    }
}
