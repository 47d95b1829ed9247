/*
 * Checks the plane survey computations against hand-worked figures and published stations:
 * bearings and distances, polar points, bearing sums, point statistics, intersections and
 * resections. Published cases loop over kEverywhere, so each runs in three angle units and at two
 * coordinate magnitudes, with place moving the inputs and either unplace or a moved expectation
 * matching the frames. A TestContext carries the unit and the message sink; a ScopedAssistant must
 * be alive on that sink while a call runs for its messages to be counted. Β_Θεμελιώδες also
 * supplies the observed angles for several intersection and resection tests, so an error in it
 * shows up there as well.
 */
#include "core/angle_units.h"
#include "core/arithmetic_error.h"
#include "core/fundamentals.h"
#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fundamentals_test {

using namespace mthΤοπογραφία;

namespace {

// Published station coordinates (E, N in metres).
const PointRecord P11{91515.440, 2815.220, ""};
const PointRecord P12{90661.580, 1475.280, ""};
const PointRecord P13{84862.540, 3865.360, ""};
const PointRecord P14{91164.160, 4415.080, ""};
const PointRecord P5001{89562.497, 3587.525, ""};
const PointRecord P5002{90587.619, 2590.120, ""};

// The same stations moved to map-grid magnitudes.
PointRecord onGrid(const PointRecord& p)
{
    // A pure shift leaves bearings and distances unchanged but costs digits: near Y = 4 000 000
    // neighbouring doubles are about 5e-10 apart, which is what the grid runs put under strain.
    return PointRecord{p.X + 410000.0, p.Y + 3996000.0, p.Code};
}

PointRecord fromGrid(const PointRecord& p)
{
    // Undoes onGrid only to within rounding, so compare its results with a tolerance and not for
    // equality.
    return PointRecord{p.X - 410000.0, p.Y - 3996000.0, p.Code};
}

// Each published case runs in every angle unit, at local and at grid coordinates.
struct UnitAndPlace {
    // 0 is degrees, 1 radians and 2 grads; the same number goes to TestContext and to dmsIn, which
    // keeps inputs and expectations in one unit.
    int unit;
    bool grid;
};
// Three units times two places, six runs per published case.
const UnitAndPlace kEverywhere[] = {{0, false}, {1, false}, {2, false}, {0, true}, {1, true}, {2, true}};

std::string where(const UnitAndPlace& u)
{
    // Streamed into the assertions, because inside the loop a bare failure would not tell which of
    // the six runs broke.
    return "unit " + std::to_string(u.unit) + (u.grid ? " grid" : " local");
}

PointRecord place(const UnitAndPlace& u, const PointRecord& p)
{
    return u.grid ? onGrid(p) : p;
}

PointRecord unplace(const UnitAndPlace& u, const PointRecord& p)
{
    // Must get the same u that placed the inputs; a mismatch is off by hundreds of kilometres.
    return u.grid ? fromGrid(p) : p;
}

}  // namespace

TEST(Fundamentals, BearingByQuadrantInGrads)
{
    TestContext grads(2);
    messages::ScopedAssistant quiet(grads.sink);
    struct Case { double x, y, bearing; };
    // Bearings run clockwise from the Y axis in 0 to 400 grads: (1, 0) is 100, and (-1, 1) is 400
    // − 50 = 350. The second row holds the axes, where one coordinate difference is zero and a
    // plain quotient would fail or lose the quadrant.
    const Case cases[] = {{1, 1, 50}, {-1, 1, 350}, {1, -1, 150}, {-1, -1, 250},
                          {0, 1, 0},  {0, -1, 200}, {1, 0, 100},  {-1, 0, 300}};
    const PointRecord origin{0, 0, ""};
    for (const auto& c : cases) {
        const auto r = Β_Θεμελιώδες(origin, PointRecord{c.x, c.y, ""}, BearingOnly, grads);
        ASSERT_TRUE(r.bearing);
        EXPECT_NEAR(*r.bearing, c.bearing, 1e-12) << c.x << "," << c.y;
        // The result that was not asked for stays empty and is not filled with a zero.
        EXPECT_FALSE(r.distance);
    }
    // The 3-4-5 triangle has an exact root, so equality is fair here.
    EXPECT_EQ(*Β_Θεμελιώδες(origin, PointRecord{3, 4, ""}, DistanceOnly, grads).distance, 5.0);
    const auto both = Β_Θεμελιώδες(origin, PointRecord{3, 4, ""}, BearingAndDistance, grads);
    // The bearing's tangent is Δx/Δy = 3/4, not 4/3: about 40.97 grads.
    EXPECT_NEAR(*both.bearing, std::atan(0.75) * 200 / mthΜαθηματικά::Pi(), 1e-12);
    EXPECT_EQ(*both.distance, 5.0);
    // 4 is none of the three modes: both results stay empty and, as the last check shows, no
    // message is raised.
    const auto none = Β_Θεμελιώδες(origin, PointRecord{3, 4, ""}, 4, grads);
    EXPECT_FALSE(none.bearing || none.distance);
    EXPECT_TRUE(quiet.requests().empty());
}

TEST(Fundamentals, CoincidentPointsMessageOnlyWhenBearingAsked)
{
    TestContext grads(2);
    const PointRecord p{5, 5, ""};
    {
        // The inner block ends this recording before the loop opens its own, so each count belongs
        // to one call.
        messages::ScopedAssistant scripted(grads.sink);
        const auto distance = Β_Θεμελιώδες(p, p, DistanceOnly, grads);
        // A distance between coincident points is a valid 0, unlike their bearing, which has no
        // direction to measure.
        EXPECT_EQ(*distance.distance, 0.0);
        EXPECT_TRUE(scripted.requests().empty());
    }
    // Both modes that include the bearing are tried. In mode 3 the distance would be computable as
    // 0, yet it is withheld along with the bearing.
    for (const std::int32_t mode : {1, 3}) {
        messages::ScopedAssistant scripted(grads.sink);
        const auto r = Β_Θεμελιώδες(p, p, mode, grads);
        EXPECT_FALSE(r.bearing || r.distance);
        // Fatal on purpose: the next line indexes element 0 and needs it to exist.
        ASSERT_EQ(scripted.requests().size(), 1u);
        const auto& request = scripted.requests()[0];
        EXPECT_EQ(request.AssistantType, 6);
        EXPECT_EQ(request.strButtons, "");
        EXPECT_EQ(request.strLabels,
                  "Προέκυψε σφάλμα κατά την ζαρμέτη του Β' Θεμελιώδους προβλήματος (υπολογισμός γωνίας "
                  "διεύθυνσης).|Τα σημεία ταυτίζονται : \r\nΔx=0 και Δy=0");
    }
}

TEST(Fundamentals, PublishedFirstAndSecondProblem)
{
    for (const auto& u : kEverywhere) {
        TestContext settings(u.unit);
        const auto r = Β_Θεμελιώδες(place(u, P12), place(u, P11), BearingAndDistance, settings);
        // From 12 to 11, Δx = 853.86 and Δy = 1339.94, whose arctangent is 32°30'25". The
        // tolerance of half a second is converted too, so it means the same angle in every unit.
        EXPECT_NEAR(*r.bearing, dmsIn(u.unit, 32, 30, 25), dmsIn(u.unit, 0, 0, 0.5)) << where(u);
        EXPECT_NEAR(*r.distance, 1588.87, 0.005) << where(u);

        // A bearing of 132°34'50" points south-east, so X grows by about 367.35 and Y drops by
        // about 337.56. The start point is placed first and the result brought back for
        // comparison.
        const auto p = unplace(u, Α_Θεμελιώδες(place(u, P5001), dmsIn(u.unit, 132, 34, 50), 498.890, settings));
        EXPECT_NEAR(p.X, 89929.843, 0.0015) << where(u);
        EXPECT_NEAR(p.Y, 3249.963, 0.0015) << where(u);
        EXPECT_EQ(p.Code, "");
    }
    TestContext grads(2);
    // A bearing of 100 grads is due east, so only X may change; swapping sine and cosine would
    // move Y instead.
    const auto east = Α_Θεμελιώδες(PointRecord{100, 100, "x"}, 100, 10, grads);
    EXPECT_NEAR(east.X, 110, 1e-12);
    EXPECT_NEAR(east.Y, 100, 1e-12);
}

TEST(Fundamentals, BearingTransferAndStatistics)
{
    // 50 + 150 + 250 = 450, one full circle too many, which is brought back to 50.
    EXPECT_DOUBLE_EQ(Μεταφορά_Γωνίας(50, std::vector<double>{150, 250}), 50);
    // An empty list is legal: the start bearing is just reduced to the circle, as the next case
    // shows with −150 + 400 = 250.
    EXPECT_EQ(Μεταφορά_Γωνίας(0, std::vector<double>{}), 0);
    EXPECT_DOUBLE_EQ(Μεταφορά_Γωνίας(-150, std::vector<double>{}), 250);
    // Adding 400 to −1e-14 rounds to exactly 400 in a double. The result must still be 0, since
    // 400 lies outside the half-open circle.
    EXPECT_EQ(Μεταφορά_Γωνίας(-1e-14, std::vector<double>{}), 0);
    // A ValueList may mix text and numbers; "100.5" counts as its numeric value, while text that
    // is no number throws.
    EXPECT_DOUBLE_EQ(Μεταφορά_Γωνίας(10, ValueList{"100.5", 0}), 110.5);
    EXPECT_THROW(Μεταφορά_Γωνίας(10, ValueList{"x"}), mthΜαθηματικά::ArithmeticError);

    // The deviations are −1 and +1, so each sum of products is 2. Dividing by n = 2 gives 1;
    // dividing by n − 1 would give 2.
    const auto s = Στατιστικά_Σημείων(std::vector<double>{0, 2}, std::vector<double>{0, 2});
    EXPECT_EQ(s.n, 2);
    EXPECT_EQ(s.meanX, 1);
    EXPECT_EQ(s.meanY, 1);
    EXPECT_EQ(s.qxx, 1);
    EXPECT_EQ(s.qyy, 1);
    EXPECT_EQ(s.qxy, 1);
    // The lists differ in length and the trailing 99 has no effect: with both means 2, qxy = (−1 +
    // 0 − 1) / 3. A second list that is longer is accepted, whereas the shorter one in the last
    // check throws.
    const auto t = Στατιστικά_Σημείων(ValueList{1, 2, 3}, ValueList{3, 2, 1, 99});
    EXPECT_DOUBLE_EQ(t.qxx, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(t.qxy, -2.0 / 3.0);
    // With no points there is no mean, and the failure is an exception, not an empty result.
    EXPECT_THROW(Στατιστικά_Σημείων(std::vector<double>{}, std::vector<double>{}), mthΜαθηματικά::ArithmeticError);
    EXPECT_THROW(Στατιστικά_Σημείων(std::vector<double>{1, 2}, std::vector<double>{1}),
                 mthΜαθηματικά::ArithmeticError);
}

TEST(Fundamentals, ForwardIntersectionByAngles)
{
    TestContext grads(2);
    const PointRecord A{0, 0, ""}, B{0, 10, ""};
    // Equal angles of 50 grads make a right isosceles triangle on the base of 10, so the apex is 5
    // along and 5 across, on the right-hand side going from A to B.
    const auto M = Εμπροσθοτομία(A, B, 50, 50, grads);
    ASSERT_TRUE(M);
    EXPECT_NEAR(M->X, 5, 1e-12);
    EXPECT_NEAR(M->Y, 5, 1e-12);
    EXPECT_EQ(M->Code, "");
    // A case from the published stations: the angles that 5001 subtends at 12 and 11.
    for (const auto& u : kEverywhere) {
        TestContext settings(u.unit);
        // Bearings come from the unshifted stations even in grid runs; a shift does not alter
        // them, so any error seen there belongs to the intersection itself.
        const auto g = [&](const PointRecord& p, const PointRecord& q) {
            return *Β_Θεμελιώδες(p, q, BearingOnly, settings).bearing;
        };
        // 5001 lies to the left of 12 → 11, so it is to the right of 11 → 12.
        const double α = mthΜαθηματικά::Αναγωγή_Γωνίας(g(P11, P5001) - g(P11, P12), settings);
        // The difference can be negative and must be reduced: in degrees, about 32.5 − 332.5 =
        // −300 becomes 60.
        const double β = mthΜαθηματικά::Αναγωγή_Γωνίας(g(P12, P11) - g(P12, P5001), settings);
        const auto N = Εμπροσθοτομία(place(u, P11), place(u, P12), α, β, settings);
        ASSERT_TRUE(N) << where(u);
        // The angles are computed, not rounded readings, which is why this tolerance is far below
        // the published millimetres.
        EXPECT_NEAR(unplace(u, *N).X, P5001.X, 1e-6) << where(u);
        EXPECT_NEAR(unplace(u, *N).Y, P5001.Y, 1e-6) << where(u);
    }
    struct Degenerate { double α, β; };
    // No triangle exists in these cases: 150 + 50 = 200 grads makes the two rays parallel, an
    // angle of 0 or 200 lies along the base, and 250 with 350 exceeds a half circle.
    for (const auto& d : {Degenerate{150, 50}, Degenerate{0, 50}, Degenerate{50, 0}, Degenerate{200, 30},
                          Degenerate{250, 350}})
        EXPECT_FALSE(Εμπροσθοτομία(A, B, d.α, d.β, grads)) << d.α << " " << d.β;
    TestContext radians(1);
    // π/3 + 2π/3 need not add up to exactly π in doubles, so parallel rays must be recognised
    // within rounding.
    EXPECT_FALSE(Εμπροσθοτομία(A, B, mthΜαθηματικά::Pi() / 3, 2 * mthΜαθηματικά::Pi() / 3, radians));
}

TEST(Fundamentals, PublishedResectionInEveryUnitAndLabelling)
{
    for (const auto& u : kEverywhere) {
        TestContext settings(u.unit);
        const double toward12 = dmsIn(u.unit, 89, 50, 6);    // from 14 to 12
        const double toward13 = dmsIn(u.unit, 120, 52, 22);  // from 12 to 13
        // The three angles close the circle, so the last follows from the others: 360° − 89°50'06"
        // − 120°52'22" = 149°17'32".
        const double toward14 = dmsIn(u.unit, 360, 0, 0) - toward12 - toward13;
        // A clockwise labelling 14, 12, 13 with the clockwise angles...
        const auto M = Οπισθοτομία(place(u, P14), place(u, P12), place(u, P13), toward13, toward14, toward12, settings);
        ASSERT_TRUE(M) << where(u);
        EXPECT_NEAR(M->X, place(u, P5001).X, 0.002) << where(u);
        EXPECT_NEAR(M->Y, place(u, P5001).Y, 0.002) << where(u);
        EXPECT_EQ(M->Code, "");
        // ...and a counter-clockwise labelling 14, 13, 12 with the angles in its own
        // sense: a clockwise reading would put the station kilometres off.
        const auto R = Οπισθοτομία(place(u, P14), place(u, P13), place(u, P12), toward13, toward12, toward14, settings);
        ASSERT_TRUE(R) << where(u);
        EXPECT_NEAR(R->X, place(u, P5001).X, 0.002) << where(u);
        EXPECT_NEAR(R->Y, place(u, P5001).Y, 0.002) << where(u);
    }
}

TEST(Fundamentals, ResectionOutsideTheTriangleInBothLabellings)
{
    TestContext grads(2);
    const PointRecord P{0, 0, ""}, Q{100, 0, ""}, S{50, 80, ""};
    // The first four stations lie outside the triangle and the last inside. Outside, at least one
    // of the three angles exceeds 200 grads.
    for (const PointRecord& M : {PointRecord{50, -60, ""}, PointRecord{-40, 10, ""}, PointRecord{300, 200, ""},
                                 PointRecord{50, 300, ""}, PointRecord{50, 30, ""}}) {
        const auto g = [&](const PointRecord& to) { return *Β_Θεμελιώδες(M, to, BearingOnly, grads).bearing; };
        // The angle at M from the direction to `from` to the direction to `to`,
        // clockwise or counter-clockwise.
        const auto turn = [&](const PointRecord& from, const PointRecord& to, bool clockwise) {
            // Reversing the sense turns an angle into 400 minus itself. From (50, -60) the
            // counter-clockwise angles are about 44.2, 44.2 and 311.5, which together make 400.
            return mthΜαθηματικά::Αναγωγή_Γωνίας(clockwise ? g(to) - g(from) : g(from) - g(to), grads);
        };
        // P, Q, S runs counter-clockwise; P, S, Q clockwise.
        const auto ccw = Οπισθοτομία(P, Q, S, turn(Q, S, false), turn(S, P, false), turn(P, Q, false), grads);
        const auto cw = Οπισθοτομία(P, S, Q, turn(S, Q, true), turn(Q, P, true), turn(P, S, true), grads);
        // Both labellings describe one station, so both must return it.
        for (const auto& R : {ccw, cw}) {
            ASSERT_TRUE(R) << M.X << "," << M.Y;
            EXPECT_NEAR(R->X, M.X, 1e-8);
            EXPECT_NEAR(R->Y, M.Y, 1e-8);
        }
    }
}

TEST(Fundamentals, ResectionWithoutSolution)
{
    TestContext grads(2);
    const PointRecord A{0, 0, ""}, B{100, 0, ""}, Γ{50, 80, ""};
    // The circle through A, B, Γ: centre (50, 24.375), radius 55.625.
    const double cx = 50, cy = 24.375, r = 55.625;
    // Seen from the circle through the known points, the angles stay the same along an arc, so
    // they fix no single station. The values of t put stations on all three arcs between the known
    // points.
    for (const double t : {0.3, 1.0, 2.0, 4.0, 5.5}) {
        const PointRecord M{cx + r * std::cos(t), cy + r * std::sin(t), ""};
        const auto g = [&](const PointRecord& to) { return *Β_Θεμελιώδες(M, to, BearingOnly, grads).bearing; };
        const auto cw = [&](const PointRecord& from, const PointRecord& to) {
            return mthΜαθηματικά::Αναγωγή_Γωνίας(g(to) - g(from), grads);
        };
        // Cosines and sines leave the station slightly off the circle; the near-singular case must
        // still give nothing and not a point far away.
        EXPECT_FALSE(Οπισθοτομία(A, B, Γ, cw(B, Γ), cw(Γ, A), cw(A, B), grads)) << t;
    }
    messages::ScopedAssistant quiet(grads.sink);
    // Collinear known points, an observed angle of 0.
    EXPECT_FALSE(Οπισθοτομία(A, B, PointRecord{250, 0, ""}, 100, 150, 150, grads));
    // The same collinearity at grid size and along a diagonal. Products of such coordinates are
    // near 1.6e12, where doubles are about 0.0002 apart, so an exact test for zero would be
    // unreliable.
    EXPECT_FALSE(Οπισθοτομία(PointRecord{4e5, 4e6, ""}, PointRecord{4e5 + 100, 4e6 + 100, ""},
                             PointRecord{4e5 + 250, 4e6 + 250, ""}, 100, 150, 150, grads));
    // The angles do add up to 400, so it is the zero angle that has to be refused.
    EXPECT_FALSE(Οπισθοτομία(A, B, Γ, 0, 200, 200, grads));
    EXPECT_TRUE(quiet.requests().empty());
}

TEST(Fundamentals, ResectionWithCoincidentKnownPointsShowsTwoMessages)
{
    TestContext grads(2);
    messages::ScopedAssistant scripted(grads.sink);
    const PointRecord A{0, 0, ""}, Γ{50, 80, ""};
    // Coincident known points do raise messages, in contrast to the silent collinear and
    // zero-angle cases above.
    EXPECT_FALSE(Οπισθοτομία(A, A, Γ, 100, 150, 150, grads));
    ASSERT_EQ(scripted.requests().size(), 2u);
    EXPECT_EQ(scripted.requests()[0].AssistantType, 6);
}

TEST(Fundamentals, PublishedIntersectionOfTwoDistances)
{
    for (const auto& u : kEverywhere) {
        TestContext settings(u.unit);
        // The radii follow the order of the centres: 1203.420 belongs to 5002 and 828.680 to 5001.
        const auto r = Εμπροσθοτομία_Πλευρές(place(u, P5002), place(u, P5001), 1203.420, 828.680, settings);
        ASSERT_TRUE(r) << where(u);
        // The first point has the larger Y.
        EXPECT_NEAR((*r)[0].X, place(u, PointRecord{90369.993, 3773.699, ""}).X, 0.0015) << where(u);
        EXPECT_NEAR((*r)[0].Y, place(u, PointRecord{90369.993, 3773.699, ""}).Y, 0.0015) << where(u);
        EXPECT_NEAR((*r)[1].X, place(u, PointRecord{89398.521, 2775.231, ""}).X, 0.0015) << where(u);
        EXPECT_NEAR((*r)[1].Y, place(u, PointRecord{89398.521, 2775.231, ""}).Y, 0.0015) << where(u);
        EXPECT_EQ((*r)[0].Code, "");
        EXPECT_EQ((*r)[1].Code, "");
    }
}

TEST(Fundamentals, DistancesAtGridCoordinatesOnEveryBaseDirection)
{
    TestContext context;
    // Both points must lie at their distances from A and B to a tenth of a millimetre,
    // including bases within a hair of north–south.
    const PointRecord A{512345.678, 4123456.789, ""};
    for (const double dx : {0.0, 1e-9, 1e-6, 0.01, -0.01, 300.0, -300.0, 400.0}) {
        // The value 400.0 doubles as a switch: it makes the base run due east, while the others
        // keep a northing of 400. Bases are therefore 400 or 500 long, between 300 − 250 and 300 +
        // 250, so two points exist each time.
        const PointRecord B{A.X + dx, A.Y + (dx == 400.0 ? 0.0 : 400.0), ""};
        const auto r = Εμπροσθοτομία_Πλευρές(A, B, 300.0, 250.0, context);
        ASSERT_TRUE(r) << dx;
        for (const auto& p : *r) {
            EXPECT_NEAR(std::hypot(p.X - A.X, p.Y - A.Y), 300.0, 1e-4) << dx;
            EXPECT_NEAR(std::hypot(p.X - B.X, p.Y - B.Y), 250.0, 1e-4) << dx;
        }
        // Larger Y comes first, and on equal Y the larger X; without the second rule the order on
        // a north–south base would be undefined.
        const bool ordered = (*r)[0].Y > (*r)[1].Y || ((*r)[0].Y == (*r)[1].Y && (*r)[0].X > (*r)[1].X);
        EXPECT_TRUE(ordered) << dx;
    }
    // On an exact north–south base the two points differ in X only, the eastern first.
    const auto vertical = Εμπροσθοτομία_Πλευρές(A, PointRecord{A.X, A.Y + 400, ""}, 300, 250, context);
    // Exact equality is intended: the slightest difference in Y would let rounding decide the
    // order.
    EXPECT_EQ((*vertical)[0].Y, (*vertical)[1].Y);
    EXPECT_GT((*vertical)[0].X, (*vertical)[1].X);
}

TEST(Fundamentals, DistancesWithoutSolution)
{
    TestContext context;
    const PointRecord A{0, 0, ""}, B{10, 0, ""};
    {
        messages::ScopedAssistant scripted(context.sink);
        // An equilateral triangle of side 10: both points are at X = 5, at a height of √(100 − 25)
        // = √75.
        const auto r = Εμπροσθοτομία_Πλευρές(A, B, 10, 10, context);
        ASSERT_TRUE(r);
        EXPECT_NEAR((*r)[0].X, 5, 1e-12);
        EXPECT_NEAR((*r)[0].Y, std::sqrt(75.0), 1e-12);
        EXPECT_NEAR((*r)[1].Y, -std::sqrt(75.0), 1e-12);
        // 4 + 4 = 8 does not reach across the base of 10; in the next case 20 − 5 = 15 exceeds it.
        // Both are ordinary empty results without a message.
        EXPECT_FALSE(Εμπροσθοτομία_Πλευρές(A, B, 4, 4, context));
        EXPECT_FALSE(Εμπροσθοτομία_Πλευρές(A, B, 20, 5, context));  // one circle inside the other
        EXPECT_TRUE(scripted.requests().empty());
    }
    {
        // Touching circles give the touching point twice.
        const auto r = Εμπροσθοτομία_Πλευρές(A, B, 4, 6, context);
        ASSERT_TRUE(r);
        EXPECT_NEAR((*r)[0].X, 4, 1e-12);
        EXPECT_NEAR((*r)[1].X, 4, 1e-12);
        EXPECT_NEAR((*r)[0].Y, 0, 1e-6);
    }
    messages::ScopedAssistant scripted(context.sink);
    // One centre for both circles counts as a fault in the input, so it is reported, unlike
    // circles that merely fail to meet.
    EXPECT_FALSE(Εμπροσθοτομία_Πλευρές(A, A, 4, 4, context));
    ASSERT_EQ(scripted.requests().size(), 1u);
    EXPECT_EQ(scripted.requests()[0].strLabels, "Τα σημεία ταυτίζονται.");
    EXPECT_EQ(scripted.requests()[0].AssistantType, 7);
    // asRecord turns an empty result into the failedPoint record.
    EXPECT_EQ(asRecord(Εμπροσθοτομία(A, B, 0, 0, context)), failedPoint());
}

}  // namespace fundamentals_test
