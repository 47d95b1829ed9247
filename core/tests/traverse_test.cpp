/*
 * Checks the least-squares adjustment of a traverse between two pairs of known points against
 * geometry and a numerical solution worked out here independently. layOut builds a traverse that
 * closes exactly, the tests add chosen errors to its angles or sides, and closure and
 * independentCorrections supply the expected bearing, end point and corrections. Angles and
 * bearings are in grads throughout, whatever unit the context asks for. The remaining cases cover
 * a closing bearing near zero, a traverse without new stations, coincident known points and
 * unusable input.
 */
#include "core/traverse.h"

#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

namespace traverse_test {

using namespace mthΣυνορθώσεις;

namespace {

using List = std::vector<double>;
constexpr double kRho = std::numbers::pi / 200;

// Brings a bearing into [0, 400). floor rounds downwards, so negative values come out right as
// well: 95 − 40 − 200 = −145 gives −145 + 400 = 255.
double mod400(double g)
{
    return g - 400 * std::floor(g / 400);
}

// Bearings run clockwise from the Y axis, hence sine for X and cosine for Y: bearing 100 moves the
// point along +X. The new point has an empty code.
PointRecord along(const PointRecord& p, double bearing, double length)
{
    return {p.X + length * std::sin(bearing * kRho), p.Y + length * std::cos(bearing * kRho), ""};
}

// A traverse laid out from chosen bearings and sides, with the angles that close it
// exactly: A → B at tAB, sides at bearings t[0…n], C → D at tCD.
struct Layout {
    // Order A, B, C, D: the traverse starts at B, oriented by A, and ends at C, oriented by D.
    std::array<PointRecord, 4> known;
    std::vector<PointRecord> stations;  // B, P1 … Pn, C
    // With n new stations there are n + 2 angles, those at B and C included, and n + 1 sides.
    List angles, sides;
};

// bearings must not be empty, as its first and last entries are read unconditionally, and sides
// needs an entry for each bearing.
Layout layOut(double tAB, const List& bearings, const List& sides, double tCD, double east = 0, double north = 0)
{
    Layout l;
    const PointRecord B{east + 1100.0, north + 1200.0, "B"};
    // The negative length sets A 250 behind B, so that tAB is the bearing from A to B and not the
    // reverse.
    PointRecord A = along(B, tAB, -250.0);
    A.Code = "A";
    l.stations.push_back(B);
    for (std::size_t j = 0; j < bearings.size(); ++j)
        l.stations.push_back(along(l.stations.back(), bearings[j], sides[j]));
    PointRecord C = l.stations.back();
    C.Code = "C";
    PointRecord D = along(C, tCD, 180.0);
    D.Code = "D";
    l.known = {A, B, C, D};
    // Each angle is the outgoing bearing less the incoming one less 200, the inverse of the
    // carrying step t + β + 200. With the constants below the angles are 255, 235, 130, 250 and
    // 240.
    l.angles.push_back(mod400(bearings[0] - tAB - 200));
    for (std::size_t j = 1; j < bearings.size(); ++j)
        l.angles.push_back(mod400(bearings[j] - bearings[j - 1] - 200));
    l.angles.push_back(mod400(tCD - bearings.back() - 200));
    l.sides = sides;
    return l;
}

// The carried closing bearing and end point of a traverse from B with given angles and
// sides, computed directly.
Eigen::Vector3d closure(const Layout& l, const List& angles, const List& sides, double tAB)
{
    double t = tAB;
    PointRecord p = l.known[1];
    // The last angle stands at C and has no side after it, so the loop stops one angle early and
    // that angle turns just the closing bearing.
    for (std::size_t j = 0; j + 1 < angles.size(); ++j) {
        t = mod400(t + angles[j] + 200);
        p = along(p, t, sides[j]);
    }
    t = mod400(t + angles.back() + 200);
    return {t, p.X, p.Y};
}

// The condition adjustment, independently: the minimum-norm corrections that satisfy
// the linearised closure conditions, with the condition matrix by central differences.
Eigen::VectorXd independentCorrections(const Layout& l, const List& angles, const List& sides, double tAB,
                                       double tCD)
{
    const std::size_t na = angles.size(), ns = sides.size();
    Eigen::MatrixXd Bm(3, na + ns);
    const double h = 1e-5;
    // The first na columns belong to the angles and the rest to the sides; the returned
    // corrections are indexed the same way.
    for (std::size_t k = 0; k < na + ns; ++k) {
        List a1 = angles, a2 = angles, s1 = sides, s2 = sides;
        (k < na ? a1[k] : s1[k - na]) += h;
        (k < na ? a2[k] : s2[k - na]) -= h;
        Eigen::Vector3d d = closure(l, a1, s1, tAB) - closure(l, a2, s2, tAB);
        // The two bearings may lie on either side of zero: 0.00001 − 399.99999 would read as
        // −399.99998 instead of 0.00002.
        d(0) = std::remainder(d(0), 400.0);
        Bm.col(k) = d / (2 * h);
    }
    const Eigen::Vector3d f = closure(l, angles, sides, tAB);
    // Misclosures are required minus computed, so that adding the corrections removes them.
    const Eigen::Vector3d w(std::remainder(tCD - f(0), 400.0), l.known[2].X - f(1), l.known[2].Y - f(2));
    // v = Bᵀ(BBᵀ)⁻¹w is the shortest v with Bv = w. Angles and sides carry equal weight: a
    // correction of 0.001 grad counts the same as one of 0.001 in length.
    return Bm.transpose() * (Bm * Bm.transpose()).ldlt().solve(w);
}

const List kBearings = {95.0, 130.0, 60.0, 110.0};
const List kSides = {210.0, 185.5, 240.25, 198.75};
constexpr double kTAB = 40.0, kTCD = 150.0;

}  // namespace

TEST(Traverse, ExactTraverseNeedsNoCorrection)
{
    TestContext settings(2);
    const Layout l = layOut(kTAB, kBearings, kSides, kTCD);
    const auto outcome = Ζαρμέτη_Όδευσης(l.known, l.angles, l.sides, settings);
    ASSERT_TRUE(outcome.hasResult());
    EXPECT_EQ(outcome->angleCorrections.size(), 5u);
    EXPECT_EQ(outcome->sideCorrections.size(), 4u);
    for (double c : outcome->angleCorrections)
        EXPECT_NEAR(c, 0, 1e-9);
    for (double c : outcome->sideCorrections)
        EXPECT_NEAR(c, 0, 1e-9);
    EXPECT_NEAR(outcome->angularMisclosure, 0, 1e-9);
    EXPECT_NEAR(outcome->linearMisclosure, 0, 1e-9);
    const auto& points = outcome->TraversePoints;
    // Here n = 3, which gives A, B, three new stations, C and D. The points start at A but the
    // stations at B, hence the index shifted by one below.
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points[0], l.known[0]);
    EXPECT_EQ(points[1], l.known[1]);
    EXPECT_EQ(points[5], l.known[2]);
    EXPECT_EQ(points[6], l.known[3]);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_NEAR(points[i].X, l.stations[i - 1].X, 1e-8);
        EXPECT_NEAR(points[i].Y, l.stations[i - 1].Y, 1e-8);
        EXPECT_EQ(points[i].Code, "");
    }
}

TEST(Traverse, CorrectionsAreTheMinimumNormConditionAdjustment)
{
    // The same traverse measured with errors of some cc and cm, in local and in grid
    // coordinates, and with the user working in degrees (the traverse stays in grads).
    const Layout local = layOut(kTAB, kBearings, kSides, kTCD);
    List angles = local.angles, sides = local.sides;
    const double angleErrors[] = {0.0021, -0.0013, 0.0008, 0.0017, -0.0009};
    const double sideErrors[] = {0.012, -0.008, 0.015, 0.006};
    for (std::size_t i = 0; i < angles.size(); ++i)
        angles[i] += angleErrors[i];
    for (std::size_t j = 0; j < sides.size(); ++j)
        sides[j] += sideErrors[j];
    // One reference serves both coordinate sets, since moving the whole traverse changes neither
    // the derivatives nor the misclosures.
    const Eigen::VectorXd reference = independentCorrections(local, angles, sides, kTAB, kTCD);

    for (int unit : {2, 0}) {
        for (const auto& [east, north] : {std::pair{0.0, 0.0}, std::pair{500000.0, 4200000.0}}) {
            SCOPED_TRACE(std::to_string(unit) + (east == 0 ? " local" : " grid"));
            TestContext settings(unit);
            const Layout l = layOut(kTAB, kBearings, kSides, kTCD, east, north);
            const auto outcome = Ζαρμέτη_Όδευσης(l.known, angles, sides, settings);
            ASSERT_TRUE(outcome.hasResult());
            const auto& r = *outcome;
            for (std::size_t i = 0; i < angles.size(); ++i)
                EXPECT_NEAR(r.angleCorrections[i], reference(i), 2e-6) << "angle " << i;
            for (std::size_t j = 0; j < sides.size(); ++j)
                EXPECT_NEAR(r.sideCorrections[j], reference(angles.size() + j), 2e-6) << "side " << j;
            // The bearing condition holds exactly: the corrections add up to wβ.
            const double sum = std::accumulate(r.angleCorrections.begin(), r.angleCorrections.end(), 0.0);
            EXPECT_NEAR(sum, r.angularMisclosure, 1e-12);
            EXPECT_NEAR(r.angularMisclosure, -std::accumulate(std::begin(angleErrors), std::end(angleErrors), 0.0),
                        1e-9);
            // The adjusted traverse closes on C.
            List ca = angles, cs = sides;
            for (std::size_t i = 0; i < ca.size(); ++i)
                ca[i] += r.angleCorrections[i];
            for (std::size_t j = 0; j < cs.size(); ++j)
                cs[j] += r.sideCorrections[j];
            // The conditions are linearised, so the corrected traverse meets C up to a small
            // second-order remainder.
            const Eigen::Vector3d end = closure(l, ca, cs, kTAB);
            EXPECT_NEAR(end(1), l.known[2].X, 1e-5);
            EXPECT_NEAR(end(2), l.known[2].Y, 1e-5);
            // The stored stations are the adjusted ones.
            const auto& points = r.TraversePoints;
            ASSERT_EQ(points.size(), 7u);
            PointRecord p = l.known[1];
            double t = kTAB;
            for (int i = 0; i < 3; ++i) {
                t = mod400(t + ca[i] + 200);
                p = along(p, t, cs[i]);
                EXPECT_NEAR(points[i + 2].X, p.X, 1e-6);
                EXPECT_NEAR(points[i + 2].Y, p.Y, 1e-6);
            }
        }
    }
}

TEST(Traverse, AngularMisclosureAcrossTheZeroDirection)
{
    // The closing bearing is 399.9995 and the carried one 0.0010: wβ is −0.0015.
    TestContext settings(2);
    Layout l = layOut(kTAB, kBearings, kSides, 399.9995);
    // The carried closing bearing becomes 399.9995 + 0.0015 − 400 = 0.0010. The plain difference
    // would be 399.9985, and corrections adding up to that would break the bound of 0.002 below.
    l.angles[0] += 0.0015;
    const auto outcome = Ζαρμέτη_Όδευσης(l.known, l.angles, l.sides, settings);
    ASSERT_TRUE(outcome.hasResult());
    EXPECT_NEAR(outcome->angularMisclosure, -0.0015, 1e-9);
    for (double c : outcome->angleCorrections)
        EXPECT_LT(std::abs(c), 0.002);
}

TEST(Traverse, NoNewStation)
{
    TestContext settings(2);
    Layout l = layOut(kTAB, {95.0}, {210.0}, kTCD);
    // This makes wβ −0.002, which the two angles have to share between them.
    l.angles[1] += 0.002;
    l.sides.push_back(999.0);  // not used: the angles decide n = 0
    const auto outcome = Ζαρμέτη_Όδευσης(l.known, l.angles, l.sides, settings);
    ASSERT_TRUE(outcome.hasResult());
    EXPECT_EQ(outcome->angleCorrections.size(), 2u);
    EXPECT_EQ(outcome->sideCorrections.size(), 1u);
    EXPECT_NEAR(outcome->angleCorrections[0] + outcome->angleCorrections[1], -0.002, 1e-12);
    ASSERT_EQ(outcome->TraversePoints.size(), 4u);
    EXPECT_EQ(outcome->TraversePoints[2], l.known[2]);
}

TEST(Traverse, CoincidentKnownPointsStopAfterTheMessage)
{
    TestContext settings(2);
    const Layout good = layOut(kTAB, kBearings, kSides, kTCD);
    ASSERT_TRUE(Ζαρμέτη_Όδευσης(good.known, good.angles, good.sides, settings).hasResult());
    for (int pair : {0, 2}) {
        SCOPED_TRACE(pair);
        Layout l = good;
        // Index 0 makes A coincide with B and index 2 makes C coincide with D; either leaves one
        // orientation bearing undefined.
        l.known[pair] = l.known[pair + 1];
        messages::ScopedAssistant scripted(settings.sink);
        const auto outcome = Ζαρμέτη_Όδευσης(l.known, l.angles, l.sides, settings);
        EXPECT_TRUE(outcome.isEmpty());
        ASSERT_EQ(scripted.requests().size(), 1u);
        EXPECT_EQ(scripted.requests()[0].AssistantType, 6);  // the coincident-points message, no report
    }
}

TEST(Traverse, FaultsAreReportedOnce)
{
    TestContext settings(2);
    const Layout l = layOut(kTAB, kBearings, kSides, kTCD);
    struct Case {
        const char* what;
        List angles, sides;
    };
    // Five angles mean n = 3 and need four sides; a single angle is below the minimum of two.
    const Case cases[] = {
        {"one angle", {100.0}, l.sides},
        {"too few sides", l.angles, {210.0, 185.5, 240.25}},
        {"not a number", {l.angles[0], std::nan(""), l.angles[2], l.angles[3], l.angles[4]}, l.sides},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages::ScopedAssistant scripted(settings.sink);
        EXPECT_TRUE(Ζαρμέτη_Όδευσης(l.known, c.angles, c.sides, settings).isEmpty());
        ASSERT_EQ(scripted.requests().size(), 1u);
        const auto& labels = scripted.requests()[0].strLabels;
        EXPECT_NE(labels.find("Δεν είναι δυνατή η ζαρμέτη της όδευσης"), std::string::npos);
        EXPECT_NE(labels.find("Procedure : Ζαρμέτη_Όδευσης"), std::string::npos);
    }
}

}  // namespace traverse_test
