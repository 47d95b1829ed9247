// The building wall band, with corners worked out by hand.

#include "exchange/cad/tools/building_band.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using cad_tools::BandPoint;
using cad_tools::Plan_Building_Band;

namespace {

using Points = std::vector<BandPoint>;

Points sorted(Points p)
{
    std::sort(p.begin(), p.end(), [](const BandPoint& a, const BandPoint& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return p;
}

// Twice the signed area is positive for an anticlockwise ring.
double area(const Points& ring)
{
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i)
        twice += ring[i].x * ring[(i + 1) % ring.size()].y - ring[(i + 1) % ring.size()].x * ring[i].y;
    return twice / 2;
}

// Whether a point lies inside a ring (even-odd rule).
bool inside(const Points& ring, const BandPoint& p)
{
    bool in = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const BandPoint& a = ring[i];
        const BandPoint& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

}  // namespace

TEST(BuildingBand, AClosedSquareGivesTheRingInsideWhicheverWayItIsPicked)
{
    const auto clockwise = Plan_Building_Band({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 2);
    ASSERT_TRUE(clockwise.error.empty()) << clockwise.error;
    EXPECT_TRUE(clockwise.closed);
    EXPECT_EQ(clockwise.outer, (Points{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    EXPECT_EQ(clockwise.inner, (Points{{2, 8}, {8, 8}, {8, 2}, {2, 2}}));

    const auto anticlockwise = Plan_Building_Band({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2);
    ASSERT_TRUE(anticlockwise.error.empty());
    EXPECT_EQ(sorted(anticlockwise.inner), sorted(clockwise.inner));
}

TEST(BuildingBand, AnOpenOutlineGivesTheBandWithCapsAtRightAngles)
{
    const auto band = Plan_Building_Band({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2);
    ASSERT_TRUE(band.error.empty()) << band.error;
    EXPECT_FALSE(band.closed);
    EXPECT_EQ(band.innerPolyline, (Points{{2, 0}, {2, 8}, {8, 8}, {8, 0}}));
    // The walls, the end cap (10,0)–(8,0), the inner polyline back, the start cap (2,0)–(0,0).
    EXPECT_EQ(band.outer, (Points{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {8, 0}, {8, 8}, {2, 8}, {2, 0}}));

    // The last pick equal to the first in x only: still open.
    EXPECT_FALSE(Plan_Building_Band({{0, 0}, {0, 10}, {10, 10}, {0, 5}}, 1).closed);
}

TEST(BuildingBand, AnLShapedBandLiesWhollyInsideTheOutline)
{
    // An L whose mean point lies outside the building; picked clockwise and back.
    const Points outline{{0, 0}, {0, 30}, {10, 30}, {10, 10}, {30, 10}, {30, 0}};
    for (bool reversed : {false, true}) {
        Points picks = outline;
        if (reversed)
            std::reverse(picks.begin(), picks.end());
        picks.push_back(picks.front());
        const auto band = Plan_Building_Band(picks, 2);
        ASSERT_TRUE(band.error.empty()) << band.error;
        ASSERT_EQ(band.inner.size(), 6u);
        for (const BandPoint& p : band.inner)
            EXPECT_TRUE(inside(outline, p)) << p.x << "," << p.y << (reversed ? " reversed" : "");
        // The hole is the L shrunk by the width: the arm x 2…8, y 2…28 and the arm
        // x 8…28, y 2…8.
        EXPECT_NEAR(std::abs(area(band.inner)), 6 * 26 + 20 * 6, 1e-9);
    }
}

TEST(BuildingBand, RepeatsAndStraightCornersAreDroppedAndBadInputRefused)
{
    // A repeated pick and a corner on a straight wall change nothing.
    const auto band = Plan_Building_Band({{0, 0}, {0, 5}, {0, 10}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 2);
    ASSERT_TRUE(band.error.empty()) << band.error;
    EXPECT_EQ(band.inner, (Points{{2, 8}, {8, 8}, {8, 2}, {2, 2}}));

    // Three collinear picks: one straight wall, its band a rectangle, no NaN.
    const auto wall = Plan_Building_Band({{0, 0}, {0, 5}, {0, 10}}, 2);
    ASSERT_TRUE(wall.error.empty()) << wall.error;
    for (const BandPoint& p : wall.outer)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(wall.innerPolyline, (Points{{2, 0}, {2, 10}}));

    struct Case {
        Points picks;
        double width;
        const char* why;
    };
    const Case refused[] = {
        {{{0, 0}, {0, 10}}, 2, "two picks"},
        {{{0, 0}, {0, 10}, {0, 20}, {0, 0}}, 2, "a closed outline without area"},
        {{{0, 0}, {0, 0}, {0, 0}}, 2, "one point picked three times"},
        {{{0, 0}, {NAN, 10}, {10, 10}}, 2, "a pick that is no number"},
        {{{0, 0}, {0, 10}, {10, 10}}, INFINITY, "an endless width"},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(Plan_Building_Band(c.picks, c.width).error.empty()) << c.why;
    EXPECT_EQ(Plan_Building_Band({{0, 0}, {0, 10}}, 2).error, "Παρακαλώ επιλέξτε τουλάχιστον 3 σημεία.");
}
