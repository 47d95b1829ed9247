/*
 * Checks where lines and circles meet, the circle through three points and polygon areas, first on
 * small figures with known answers and then at map-grid coordinates, where lost digits would show.
 * A line is a slope, an offset and a form: 0 means y = a·x + b and 1 means x = a·y + b, which can
 * hold a vertical line. The grid tests feed lines from the line builders straight into the
 * intersections, so both are exercised together. Point pairs are compared position by position,
 * which makes their order part of what is tested.
 */
#include "core/intersections.h"
#include "core/lines.h"
#include "core/polygon_areas.h"
#include "core/tests/test_context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace intersections_test {

using namespace mthΓεωμετρία;

namespace {

const double kRoot3 = std::sqrt(3.0);

void expectPoints(const PointPairResult& r, double x1, double y1, double x2, double y2, double tolerance,
                  const std::string& what)
{
    // A fatal failure leaves only this helper; the calling test goes on with its next check.
    ASSERT_TRUE(r) << what;
    EXPECT_NEAR((*r)[0].X, x1, tolerance) << what;
    EXPECT_NEAR((*r)[0].Y, y1, tolerance) << what;
    EXPECT_NEAR((*r)[1].X, x2, tolerance) << what;
    EXPECT_NEAR((*r)[1].Y, y2, tolerance) << what;
    EXPECT_EQ((*r)[0].Code, "") << what;
}

}  // namespace

TEST(Intersections, TwoLinesOfEveryFormPair)
{
    struct Case { LineRecord first, second; double x, y; };
    // The rows cover both forms in either order. For example y = 2x with x = 3 gives (3, 6), and x
    // = 0.5y + 1 with x = −0.5y + 3 gives y = 2, x = 2.
    const Case cases[] = {
        {{1, 0, 0}, {-1, 2, 0}, 1, 1},
        {{0.5, 1, 1}, {-0.5, 3, 1}, 2, 2},
        {{2, 0, 0}, {0, 3, 1}, 3, 6},
        {{0, 3, 1}, {2, 0, 0}, 3, 6},
        {{0, 3, 1}, {0, 4, 0}, 3, 4},
    };
    for (const auto& c : cases) {
        const auto p = Τομή_Ευθειών(c.first, c.second);
        ASSERT_TRUE(p) << c.x << "," << c.y;
        EXPECT_NEAR(p->X, c.x, 1e-14);
        EXPECT_NEAR(p->Y, c.y, 1e-14);
        EXPECT_EQ(p->Code, "");
    }
}

TEST(Intersections, ParallelOrIdenticalLinesHaveNoPoint)
{
    // 0.1 + 0.2 and 0.3 differ by about 5.6e-17 as doubles; dividing by that would put a point
    // near x = 7e16, so slopes need a tolerance. Across forms the slopes are reciprocal: 2 · 0.5 =
    // 1.
    const LineRecord none[][2] = {
        {{2, 1, 0}, {2, 5, 0}},      // parallel, one form
        {{2, 1, 0}, {2, 1, 0}},      // identical
        {{0.5, 1, 1}, {0.5, 7, 1}},
        {{2, 1, 0}, {0.5, 3, 1}},    // parallel across forms: a1·a2 = 1
        {{0.1 + 0.2, 1, 0}, {0.3, 5, 0}},  // equal slopes to rounding
        {{1, 1, 0}, {1, 1, 3}},      // an unknown form
    };
    for (const auto& pair : none)
        EXPECT_FALSE(Τομή_Ευθειών(pair[0], pair[1])) << pair[0].a << " " << pair[1].a;
    EXPECT_EQ(asRecord(Τομή_Ευθειών({2, 1, 0}, {2, 5, 0})), failedPoint());
}

TEST(Intersections, LinesThroughGridPointsMeetAtTheirCommonPoint)
{
    TestContext settings(2, 10);
    const PointRecord M{512345.678, 4123456.789, ""};
    // One direction is nearly east, one nearly north and two are oblique, so lines that are almost
    // axis-parallel get paired with the others.
    const PointRecord far[] = {{M.X + 300, M.Y + 0.004, ""}, {M.X - 0.002, M.Y + 250, ""},
                               {M.X + 170, M.Y - 190, ""}, {M.X - 90, M.Y + 40, ""}};
    for (const auto& p : far)
        for (const auto& q : far) {
            // Compared by address: a line paired with itself has no single common point.
            if (&p == &q)
                continue;
            // The first line is built outward from M and the second towards it, so the result may
            // not depend on the order of the defining points.
            const auto r = Τομή_Ευθειών(Ευθεία_Δύο_Σημείων(M, p, settings), Ευθεία_Δύο_Σημείων(q, M, settings));
            ASSERT_TRUE(r);
            EXPECT_NEAR(r->X, M.X, 1e-5);
            EXPECT_NEAR(r->Y, M.Y, 1e-5);
        }
}

TEST(Intersections, CircleThroughThreePoints)
{
    // The right angle at the origin makes the other two points a diameter: centre (1, 1), radius
    // √2.
    const auto c = Κύκλος_Τριών_Σημείων({0, 0, ""}, {2, 0, ""}, {0, 2, ""});
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->Xc, 1, 1e-15);
    EXPECT_NEAR(c->Yc, 1, 1e-15);
    EXPECT_NEAR(c->R, std::sqrt(2.0), 1e-15);
    // No circle exists for collinear points, nor for two or three coincident ones.
    EXPECT_FALSE(Κύκλος_Τριών_Σημείων({0, 0, ""}, {1, 1, ""}, {2, 2, ""}));
    EXPECT_FALSE(Κύκλος_Τριών_Σημείων({0, 0, ""}, {0, 0, ""}, {2, 5, ""}));
    EXPECT_FALSE(Κύκλος_Τριών_Σημείων({3, 3, ""}, {3, 3, ""}, {3, 3, ""}));

    // At grid coordinates the centre and radius keep their millimetres.
    const double cx = 512345.678, cy = 4123456.789, r = 123.456;
    // At a spread of 0.01 the arc is about 2.5 m long and bulges only about 6 mm from its chord,
    // so tiny coordinate errors are greatly magnified in the centre.
    for (const double spread : {1.0, 0.1, 0.01}) {
        const auto at = [&](double t) { return PointRecord{cx + r * std::cos(t), cy + r * std::sin(t), ""}; };
        const auto g = Κύκλος_Τριών_Σημείων(at(0.3), at(0.3 + spread), at(0.3 + 2 * spread));
        ASSERT_TRUE(g) << spread;
        EXPECT_NEAR(g->Xc, cx, 1e-4) << spread;
        EXPECT_NEAR(g->Yc, cy, 1e-4) << spread;
        EXPECT_NEAR(g->R, r, 1e-4) << spread;
    }
}

TEST(Intersections, LineAndCircleInTheStatedOrder)
{
    const PointRecord O{0, 0, ""};
    const double r2 = std::sqrt(2.0);
    // Form 0 lists the larger X first and form 1 the smaller Y first. The line y = x and its twin
    // x = y therefore return the same two points in opposite order.
    expectPoints(Τομή_Ευθείας_Κύκλου({1, 0, 0}, O, r2), 1, 1, -1, -1, 1e-15, "y = x");
    expectPoints(Τομή_Ευθείας_Κύκλου({0, 1, 0}, O, 2), kRoot3, 1, -kRoot3, 1, 1e-15, "y = 1");
    expectPoints(Τομή_Ευθείας_Κύκλου({1, 0, 1}, O, r2), -1, -1, 1, 1, 1e-15, "x = y");
    expectPoints(Τομή_Ευθείας_Κύκλου({0, 0.5, 1}, O, 1), 0.5, -std::sqrt(0.75), 0.5, std::sqrt(0.75), 1e-15,
                 "x = 0.5");
    expectPoints(Τομή_Ευθείας_Κύκλου({-1, 0, 0}, O, r2), 1, -1, -1, 1, 1e-15, "y = -x");
    expectPoints(Τομή_Ευθείας_Κύκλου({-1, 0, 1}, O, r2), 1, -1, -1, 1, 1e-15, "x = -y");
    // A tangent gives one point twice, not an empty result.
    expectPoints(Τομή_Ευθείας_Κύκλου({0, 2, 0}, O, 2), 0, 2, 0, 2, 1e-15, "touching");
    // Misses the circle by 0.001; the tolerance for touching must not swallow that.
    EXPECT_FALSE(Τομή_Ευθείας_Κύκλου({0, 2.001, 0}, O, 2));
    EXPECT_FALSE(Τομή_Ευθείας_Κύκλου({0, 5, 1}, {1, 1, ""}, 3.5));

    // A bearing line through a grid point meets a circle about it at the radius.
    TestContext settings(2, 10);
    const PointRecord C{512345.678, 4123456.789, ""};
    // Bearings just beside north and east give the steepest slopes. The line runs through the
    // centre, so the two points must also be a diameter of 500 apart.
    for (const double G : {0.0, 0.0001, 37.5, 99.99, 150.0, 399.9}) {
        const auto line = ΕντολέςAPI::Normal_Line_From_Azimuth(C, G, settings);
        const auto r = Τομή_Ευθείας_Κύκλου(line, C, 250.0);
        ASSERT_TRUE(r) << G;
        for (const auto& p : *r)
            EXPECT_NEAR(std::hypot(p.X - C.X, p.Y - C.Y), 250.0, 1e-6) << G;
        EXPECT_NEAR(std::hypot((*r)[0].X - (*r)[1].X, (*r)[0].Y - (*r)[1].Y), 500.0, 1e-6) << G;
    }
}

TEST(Intersections, TwoCircles)
{
    TestContext context;
    const PointRecord O{0, 0, ""}, E{8, 0, ""};
    // The common chord is vertical (the form x = a·y + b): the smaller Y first.
    expectPoints(Τομή_Κύκλων(O, E, 5, 5, context), 4, -3, 4, 3, 1e-14, "chord x = 4");
    // Centres on a vertical line: the chord is horizontal, the larger X first.
    expectPoints(Τομή_Κύκλων(O, {0, 8, ""}, 5, 5, context), 3, 4, -3, 4, 1e-14, "chord y = 4");
    // Touching from outside, 3 + 5 = 8, and from inside, 5 − 3 = 2, both end in a root near zero,
    // hence 1e-7 here against 1e-14 above.
    expectPoints(Τομή_Κύκλων(O, E, 3, 5, context), 3, 0, 3, 0, 1e-7, "touching outside");
    expectPoints(Τομή_Κύκλων(O, {2, 0, ""}, 5, 3, context), 5, 0, 5, 0, 1e-7, "touching inside");
    EXPECT_FALSE(Τομή_Κύκλων(O, E, 3, 4.9, context));   // apart
    EXPECT_FALSE(Τομή_Κύκλων(O, {1, 0, ""}, 5, 2, context));  // one inside the other
    EXPECT_FALSE(Τομή_Κύκλων(O, O, 5, 5, context));     // one centre

    TestContext settings(2, 10);
    const PointRecord A{512345.678, 4123456.789, ""};
    // The centres lie almost north, obliquely and almost west of A, so the common chord is close
    // to each axis in turn. Every point is checked by its distance to both centres.
    for (const PointRecord& B : {PointRecord{A.X + 0.001, A.Y + 400, ""}, PointRecord{A.X + 300, A.Y + 200, ""},
                                 PointRecord{A.X - 400, A.Y + 0.0001, ""}}) {
        const auto r = Τομή_Κύκλων(A, B, 300, 250, settings);
        ASSERT_TRUE(r);
        for (const auto& p : *r) {
            EXPECT_NEAR(std::hypot(p.X - A.X, p.Y - A.Y), 300, 1e-6);
            EXPECT_NEAR(std::hypot(p.X - B.X, p.Y - B.Y), 250, 1e-6);
        }
    }
}

TEST(PolygonAreas, RectangularCoordinates)
{
    const std::vector<PointRecord> ccw{{0, 0, ""}, {1, 0, ""}, {1, 1, ""}, {0, 1, ""}};
    const std::vector<PointRecord> cw{{0, 0, ""}, {0, 1, ""}, {1, 1, ""}, {1, 0, ""}};
    auto closed = ccw;
    closed.push_back(ccw.front());
    // Neither the direction of travel nor repeating the first vertex at the end may change the
    // area.
    EXPECT_EQ(Εμβαδό_Ορθογώνιες(ccw), 1);
    EXPECT_EQ(Εμβαδό_Ορθογώνιες(cw), 1);
    EXPECT_EQ(Εμβαδό_Ορθογώνιες(closed), 1);
    EXPECT_EQ(Εμβαδό_Ορθογώνιες({{0, 0, ""}, {4, 0, ""}, {0, 3, ""}}), 6);
    // An L shape: 3×3 less a 2×2 corner.
    EXPECT_EQ(Εμβαδό_Ορθογώνιες({{0, 0, ""}, {3, 0, ""}, {3, 1, ""}, {1, 1, ""}, {1, 3, ""}, {0, 3, ""}}), 5);
    // Two vertices or none enclose nothing: the answer is 0, not an error.
    EXPECT_EQ(Εμβαδό_Ορθογώνιες({{0, 0, ""}, {4, 0, ""}}), 0);
    EXPECT_EQ(Εμβαδό_Ορθογώνιες({}), 0);
    // A parcel at grid coordinates keeps its square centimetres.
    const double x = 512345.678, y = 4123456.789;
    // Products of these raw coordinates are near 2.1e12, where doubles are about 0.0002 apart; a
    // tolerance of 1e-6 demands more than that.
    EXPECT_NEAR(Εμβαδό_Ορθογώνιες({{x, y, ""}, {x + 30.25, y, ""}, {x + 30.25, y + 20.5, ""}, {x, y + 20.5, ""}}),
                620.125, 1e-6);
}

TEST(PolygonAreas, PolarCoordinates)
{
    {
        TestContext grads(2);
        // X holds the distance from the pole and Y the bearing. Each of the four triangles has
        // area ½ · 1 · 1 · sin 100 grads = 0.5.
        EXPECT_NEAR(Εμβαδό_Πολικές({{1, 0, ""}, {1, 100, ""}, {1, 200, ""}, {1, 300, ""}}, grads), 2, 1e-15);
        // The unit square seen from its corner (0, 0): (1, 0), (√2, 50), (1, 100) and the pole.
        EXPECT_NEAR(Εμβαδό_Πολικές({{0, 0, ""}, {1, 0, ""}, {std::sqrt(2.0), 50, ""}, {1, 100, ""}}, grads), 1, 1e-15);
        EXPECT_EQ(Εμβαδό_Πολικές({{1, 0, ""}, {1, 100, ""}}, grads), 0);
    }
    TestContext degrees(0);
    // Three triangles of ½ · 2 · 2 · sin 120° = √3, which also shows that the angle unit comes
    // from the context.
    EXPECT_NEAR(Εμβαδό_Πολικές({{2, 10, ""}, {2, 130, ""}, {2, 250, ""}}, degrees), 3 * kRoot3, 1e-14);
}

}  // namespace intersections_test
