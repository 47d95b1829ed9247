// The boundary of a hatch read from its pairs: arcs stay arcs whatever their angles.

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

// Angles far beyond one turn reduce to it at once (the end up to a turn past the
// start, where the two differ by whole turns): the arc is one curved edge of a few
// numbers whatever it says, and every point of it is a number.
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
        ASSERT_EQ(loop.vertices.size(), 2u) << c.start << " " << c.end;  // the arc's start, the line's
        ASSERT_EQ(loop.curves.size(), 1u) << c.start << " " << c.end;
        const cad::HatchCurve& arc = loop.curves[0];
        EXPECT_LT(std::abs(arc.start), 360.0);
        EXPECT_LT(std::abs(arc.end), 720.0);
        EXPECT_GT(arc.sweep(), 0.0);
        EXPECT_LE(arc.sweep(), 360.0);
        for (const cad::Point3& p : cad::loopOutline(loop, 0.01, 100000))
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.start << " " << c.end;
    }
}

// Ordinary arcs keep their place: the sweep runs anticlockwise from start to end,
// across 0° where the end is the smaller, mirrored for a clockwise edge; angles
// within a turn keep the digits they were read with.
TEST(HatchReader, ArcsFollowTheSweep)
{
    const struct {
        const char* start;
        const char* end;
        bool ccw;
        double first, sweep;  // degrees of the first point, and the signed sweep
    } cases[] = {{"0", "90", true, 0, 90},      {"350", "10", true, -10, 20},   {"720", "810", true, 0, 90},
                 {"30", "30", true, 30, 360},   {"0", "90", false, 0, -90},     {"-90", "0", true, -90, 90}};
    for (const auto& c : cases) {
        const HatchReader reader = arcPath(c.start, c.end, c.ccw);
        ASSERT_EQ(reader.loops().size(), 1u);
        const auto& loop = reader.loops()[0];
        ASSERT_EQ(loop.curves.size(), 1u);
        const cad::HatchCurve& arc = loop.curves[0];
        EXPECT_EQ(arc.from, 0u);
        EXPECT_TRUE(arc.circular);
        EXPECT_EQ(arc.ccw, c.ccw);
        EXPECT_DOUBLE_EQ(arc.radius(), 10.0);
        EXPECT_NEAR(std::abs(c.sweep), arc.sweep(), 1e-9) << c.start << " " << c.end;
        const cad::Point3& first = loop.vertices[0];
        EXPECT_NEAR(std::hypot(first.x, first.y), 10.0, 1e-9);
        EXPECT_NEAR(std::remainder(angleOf(first) - c.first, 360.0), 0.0, 1e-9) << c.start << " " << c.end;
        // The end of the arc, a sweep further round, and a point a quarter of the way.
        const cad::Point3 last = arc.pointAt(arc.start + arc.sweep());
        EXPECT_NEAR(std::remainder(angleOf(last) - c.first - c.sweep, 360.0), 0.0, 1e-9) << c.start << " " << c.end;
        const cad::Point3 quarter = arc.pointAt(arc.start + arc.sweep() / 4);
        EXPECT_NEAR(std::remainder(angleOf(quarter) - c.first - c.sweep / 4, 360.0), 0.0, 1e-9)
            << c.start << " " << c.end;
        if (std::string(c.start) == "350") {
            EXPECT_EQ(arc.start, 350.0);
            EXPECT_EQ(arc.end, 10.0);
        }
    }
}

// A whole turn keeps the angles the file gives it, which other programs need to fill
// it (they take equal angles for an empty arc); angles two turns or more from 0 are
// brought below a turn and stay a whole turn apart.
TEST(HatchReader, WholeTurnsKeepTheirAngles)
{
    const struct {
        const char* start;
        const char* end;
        double keptStart, keptEnd;
    } cases[] = {{"0", "360", 0, 360},     {"90", "450", 90, 450},  {"-90", "270", -90, 270},
                 {"360", "720", 0, 360},   {"720", "1080", 0, 360}, {"-720", "0", 0, 360}};
    for (const auto& c : cases) {
        const HatchReader reader = arcPath(c.start, c.end);
        ASSERT_EQ(reader.loops().size(), 1u);
        const cad::HatchCurve& arc = reader.loops()[0].curves.at(0);
        EXPECT_EQ(arc.start, c.keptStart) << c.start << " " << c.end;
        EXPECT_EQ(arc.end, c.keptEnd) << c.start << " " << c.end;
        EXPECT_EQ(arc.sweep(), 360.0) << c.start << " " << c.end;
    }
}
