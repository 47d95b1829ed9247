/*
 * Checks three least-squares routines that locate a new point M from known points: intersection by
 * angles, resection by angles and resection by distances. One model function generates the
 * observations for each kind, and an independent Gauss-Newton solver supplies the expected point
 * and its precision. The routines under test make one correction per call, so a helper feeds each
 * result back as the next start until it settles. Further tests cover residual signs, angles
 * shifted by a full circle, and inputs that have no solution.
 */
#include "core/multiple_intersection_resection.h"

#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace multiple_intersection_resection_test {

using namespace mthΣυνορθώσεις;

namespace {

using List = std::vector<double>;
using Routine = std::function<AdjustmentOutcome<PointFitResult>(const List&, const List&, const List&,
                                                                const PointRecord&, const CoreContext&)>;

// Offsets that move the local points to large grid coordinates, where fewer digits are left for
// the fractions of a metre.
constexpr double kEast = 500000.0, kNorth = 4200000.0;

double fullCircle(int unit)
{
    // Unit 0 is degrees, 1 is radians, and other values count as grads.
    return unit == 0 ? 360.0 : unit == 1 ? 2 * std::numbers::pi : 400.0;
}

// Radians → the unit, and the bearing of the vector (dx, dy) in [0, 2π).
double inUnit(int unit, double radians)
{
    return radians * fullCircle(unit) / (2 * std::numbers::pi);
}

double bearingRadians(double dx, double dy)
{
    // The arguments are dx first, so the angle runs clockwise from the +Y axis. For dx = -1, dy =
    // 0 atan2 gives -π/2, which becomes 3π/2, or 300 grads.
    const double t = std::atan2(dx, dy);
    return t < 0 ? t + 2 * std::numbers::pi : t;
}

double wrapPositive(double radians)
{
    // One added turn is enough because callers pass the difference of two bearings in [0, 2π),
    // which stays above -2π. Bearings of 325° and then 45° differ by -280°, giving 80°.
    return radians < 0 ? radians + 2 * std::numbers::pi : radians;
}

// What each routine observes, as a function of M, in radians (angles) or metres.
enum class Kind { Intersection, ResectionAngles, ResectionDistances };

// The order of the returned values is part of the contract: observations and residuals are matched
// to them by index. For n known points intersection gives 2n angles, resection by angles n - 1,
// and resection by distances n.
List model(Kind kind, const List& X, const List& Y, double mx, double my)
{
    const std::size_t n = X.size();
    List out;
    auto b = [&](double fx, double fy, double tx, double ty) { return bearingRadians(tx - fx, ty - fy); };
    for (std::size_t i = 0; i < n; ++i) {
        switch (kind) {
        case Kind::Intersection: {
            // The neighbours wrap around, so the points form a closed ring. Adding n before
            // subtracting 1 keeps the unsigned index from underflowing at i = 0.
            const std::size_t prev = (i + n - 1) % n, next = (i + 1) % n;
            const double tM = b(X[i], Y[i], mx, my);
            // At known point i, the first angle runs clockwise from M to the previous point and
            // the second from the next point to M. For points numbered clockwise around M both are
            // interior angles of the ring's triangles.
            out.push_back(wrapPositive(b(X[i], Y[i], X[prev], Y[prev]) - tM));
            out.push_back(wrapPositive(tM - b(X[i], Y[i], X[next], Y[next])));
            break;
        }
        case Kind::ResectionAngles:
            // The angle at M runs clockwise from point i to point i + 1. The ring is not closed
            // here, so the last point starts no angle.
            if (i + 1 < n)
                out.push_back(wrapPositive(b(mx, my, X[i + 1], Y[i + 1]) - b(mx, my, X[i], Y[i])));
            break;
        case Kind::ResectionDistances:
            out.push_back(std::hypot(X[i] - mx, Y[i] - my));
            break;
        }
    }
    return out;
}

struct Reference {
    // The coordinates and both sigmas are in metres; sigma0Squared is in the square of the
    // observation's own unit.
    double x, y, sigma0Squared, sigmaX, sigmaY;
};

// The least-squares point, independently: Gauss-Newton with a central-difference
// Jacobian on the model above; σ0² in the unit (radians taken to the unit for
// angles), σX and σY from σ0² in radians² times (JᵀJ)⁻¹.
Reference independentSolution(Kind kind, int unit, const List& X, const List& Y, const List& observed, double mx,
                              double my)
{
    const bool angles = kind != Kind::ResectionDistances;
    // Angles are solved in radians whatever the unit, so the Jacobian is in radians per metre;
    // distances pass through with factor 1.
    const double toRadians = angles ? 2 * std::numbers::pi / fullCircle(unit) : 1.0;
    const std::size_t m = observed.size();
    Eigen::MatrixXd J(m, 2);
    Eigen::VectorXd v(m);
    auto misclosures = [&](double x, double y) {
        const List c = model(kind, X, Y, x, y);
        Eigen::VectorXd l(m);
        // Folding the angle difference into [-π, π] keeps an observation just below a full circle
        // close to a computed value just above zero.
        for (std::size_t j = 0; j < m; ++j)
            l(j) = angles ? std::remainder(observed[j] * toRadians - c[j], 2 * std::numbers::pi)
                          : observed[j] - c[j];
        return l;
    };
    for (int pass = 0; pass < 30; ++pass) {
        const double h = 1e-4;
        // A misclosure is observed minus computed, so its derivative has the opposite sign to the
        // model's; the minus restores the model's. Differencing misclosures instead of raw angles
        // avoids a jump of a full circle between the two sample points.
        J.col(0) = -(misclosures(mx + h, my) - misclosures(mx - h, my)) / (2 * h);
        J.col(1) = -(misclosures(mx, my + h) - misclosures(mx, my - h)) / (2 * h);
        v = misclosures(mx, my);
        // Solves the normal equations for the shift of M that best removes the misclosures; it is
        // added to the coordinates, not subtracted.
        const Eigen::Vector2d step = (J.transpose() * J).ldlt().solve(J.transpose() * v);
        mx += step(0);
        my += step(1);
        if (step.norm() < 1e-12)
            break;
    }
    // The misclosures are taken again because the last step moved the point after v was filled.
    v = misclosures(mx, my);
    // Two unknowns are estimated, so m must exceed 2 for the division to have a meaning.
    const double s2 = v.squaredNorm() / static_cast<double>(m - 2);  // radians² or m²
    const Eigen::Matrix2d Q = (J.transpose() * J).inverse();
    const double perUnit = angles ? 1.0 / toRadians : 1.0;
    // Only the variance factor is converted back to the unit, by the squared factor. The sigmas
    // keep s2 in radians² to match Q, whose entries are in m² per radian², and so come out in
    // metres.
    return {mx, my, s2 * perUnit * perUnit, std::sqrt(s2 * Q(0, 0)), std::sqrt(s2 * Q(1, 1))};
}

// Repeats the one-step routine from `start` until the point stops moving.
PointFitResult iterate(const Routine& routine, const List& X, const List& Y, const List& observed, PointRecord start,
                       const CoreContext& context)
{
    PointFitResult r;
    for (int pass = 0; pass < 100; ++pass) {
        const auto outcome = routine(X, Y, observed, start, context);
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded here and the loop is left by hand. The caller then gets the last good result,
        // or a default one.
        EXPECT_TRUE(outcome.hasResult());
        if (!outcome.hasResult())
            break;
        r = *outcome;
        // Near a northing of 4.2 million neighbouring doubles are about 9.3e-10 apart, so there Y
        // must repeat exactly to count as settled. The limit of 100 passes ends the loop
        // otherwise.
        const bool settled = std::hypot(r.X - start.X, r.Y - start.Y) < 1e-10;
        start = PointRecord{r.X, r.Y, ""};
        if (settled)
            break;
    }
    return r;
}

// Known points around the new point M ≈ (1000, 2000).
const List kKnownX = {850.0, 1180.0, 1240.0, 930.0, 760.0};
// Paired by index with the X list. Seen from M the points follow one another clockwise, so the
// angles the model forms from them lie between zero and half a circle.
const List kKnownY = {2230.0, 2190.0, 1890.0, 1720.0, 1950.0};
constexpr double kMx = 1003.217, kMy = 2011.842;

// Observations of M computed exactly, then disturbed by fixed amounts (radians for
// angles: a few centigrads; metres for distances).
List observations(Kind kind, int unit, const List& X, const List& Y, double mx, double my)
{
    const double angleNoise[] = {3e-5, -2e-5, 4e-5, -1e-5, 2e-5, -3e-5, 1e-5, -4e-5, 2e-5, 1e-5};
    const double distanceNoise[] = {0.004, -0.003, 0.002, -0.005, 0.001};
    List obs = model(kind, X, Y, mx, my);
    // Angle noise is added in radians before conversion, so the disturbance is the same in every
    // unit. The noise arrays hold 10 and 5 entries, the counts that five known points need; more
    // points would read past their end.
    for (std::size_t j = 0; j < obs.size(); ++j)
        obs[j] = kind == Kind::ResectionDistances ? obs[j] + distanceNoise[j] : inUnit(unit, obs[j] + angleNoise[j]);
    return obs;
}

struct RoutineCase {
    const char* name;
    Kind kind;
    Routine routine;
};

// The kind must match the routine, since it decides which observations are generated and how
// residuals are interpreted.
const RoutineCase kRoutines[] = {
    {"intersection", Kind::Intersection, Εμπροσθοτομία_Γωνίες},
    {"resection by angles", Kind::ResectionAngles, Οπισθοτομία_Γωνίες},
    {"resection by distances", Kind::ResectionDistances, Οπισθοτομία_Πλευρές},
};

List shiftedBy(const List& values, double by)
{
    List out = values;
    for (double& v : out)
        v += by;
    return out;
}

}  // namespace

TEST(MultipleIntersectionResection, ExactObservationsGiveTheirPointBack)
{
    for (int unit : {2, 0}) {
        TestContext settings(unit);
        for (const auto& c : kRoutines) {
            SCOPED_TRACE(c.name);
            List obs = model(c.kind, kKnownX, kKnownY, kMx, kMy);
            if (c.kind != Kind::ResectionDistances)
                for (double& o : obs)
                    o = inUnit(unit, o);
            // Starting at the true point with undisturbed observations makes the misclosures zero
            // up to rounding, so a single call has to leave the point in place with zero residuals
            // and sigmas.
            const auto outcome = c.routine(kKnownX, kKnownY, obs, PointRecord{kMx, kMy, ""}, settings);
            ASSERT_TRUE(outcome.hasResult());
            EXPECT_NEAR(outcome->X, kMx, 1e-9);
            EXPECT_NEAR(outcome->Y, kMy, 1e-9);
            EXPECT_NEAR(outcome->sigma0Squared, 0, 1e-18);
            EXPECT_NEAR(outcome->sigmaX, 0, 1e-8);
            EXPECT_NEAR(outcome->sigmaY, 0, 1e-8);
            EXPECT_EQ(outcome->residuals.size(), obs.size());
            for (double v : outcome->residuals)
                EXPECT_NEAR(v, 0, 1e-7);
        }
    }
}

TEST(MultipleIntersectionResection, ConvergeToTheIndependentLeastSquaresPoint)
{
    for (int unit : {2, 0}) {
        TestContext settings(unit);
        for (const auto& c : kRoutines) {
            const List obs = observations(c.kind, unit, kKnownX, kKnownY, kMx, kMy);
            // The reference is solved once in local coordinates. Moving all points together
            // changes neither angles nor distances, so the same observations serve the grid run
            // and only the offset is added to the expected point.
            const Reference ref = independentSolution(c.kind, unit, kKnownX, kKnownY, obs, kMx + 0.3, kMy - 0.2);
            for (const auto& [east, north] : {std::pair{0.0, 0.0}, std::pair{kEast, kNorth}}) {
                SCOPED_TRACE(std::string(c.name) + (east == 0 ? " local" : " grid") + " unit " + std::to_string(unit));
                // The start differs from the reference solver's, so agreement shows convergence to
                // the same minimum and not a shared path.
                const PointFitResult r = iterate(c.routine, shiftedBy(kKnownX, east), shiftedBy(kKnownY, north), obs,
                                                 PointRecord{kMx + east + 0.5, kMy + north - 0.4, ""}, settings);
                EXPECT_NEAR(r.X, ref.x + east, 1e-6);
                EXPECT_NEAR(r.Y, ref.y + north, 1e-6);
                EXPECT_NEAR(r.sigma0Squared, ref.sigma0Squared, 1e-4 * ref.sigma0Squared);
                // σX and σY in metres, with σ0 taken to radians: no factor k/π.
                EXPECT_NEAR(r.sigmaX, ref.sigmaX, 1e-4 * ref.sigmaX);
                EXPECT_NEAR(r.sigmaY, ref.sigmaY, 1e-4 * ref.sigmaY);
                EXPECT_GT(r.sigmaX, 0.0);
            }
        }
    }
}

TEST(MultipleIntersectionResection, ResidualsAndTheirSigns)
{
    TestContext settings(2);
    for (const auto& c : kRoutines) {
        SCOPED_TRACE(c.name);
        const List obs = observations(c.kind, 2, kKnownX, kKnownY, kMx, kMy);
        const PointFitResult r = iterate(c.routine, kKnownX, kKnownY, obs, PointRecord{kMx, kMy, ""}, settings);
        const List adjusted = model(c.kind, kKnownX, kKnownY, r.X, r.Y);
        ASSERT_EQ(r.residuals.size(), obs.size());
        double squares = 0;
        for (std::size_t j = 0; j < obs.size(); ++j) {
            // The plain difference needs no folding because these angles stay well away from zero
            // and the full circle.
            const double observedMinusAdjusted =
                c.kind == Kind::ResectionDistances ? obs[j] - adjusted[j] : obs[j] - inUnit(2, adjusted[j]);
            squares += observedMinusAdjusted * observedMinusAdjusted;
            // The routines report residuals differently. Intersection gives observed minus
            // adjusted in the unit, resection by angles the opposite sign in hundredths of the
            // unit, and resection by distances adjusted minus observed in metres. An angle
            // observed 0.002 grads too large therefore appears as +0.002 in the first and -0.2 in
            // the second.
            switch (c.kind) {
            case Kind::Intersection: EXPECT_NEAR(r.residuals[j], observedMinusAdjusted, 1e-9); break;
            case Kind::ResectionAngles: EXPECT_NEAR(r.residuals[j], -100 * observedMinusAdjusted, 1e-7); break;
            case Kind::ResectionDistances: EXPECT_NEAR(r.residuals[j], -observedMinusAdjusted, 1e-9); break;
            }
        }
        // Observations minus the two unknowns: with five points, 10 - 2 = 8 for intersection, 4 -
        // 2 = 2 for resection by angles and 5 - 2 = 3 for distances.
        const double redundancy = c.kind == Kind::Intersection ? 2.0 * kKnownX.size() - 2
                                  : c.kind == Kind::ResectionAngles ? kKnownX.size() - 3.0
                                                                    : kKnownX.size() - 2.0;
        EXPECT_NEAR(r.sigma0Squared, squares / redundancy, 1e-6 * r.sigma0Squared);
    }
}

TEST(MultipleIntersectionResection, MisclosuresAcrossTheZeroDirection)
{
    // An observation a full circle away is the same observation: 399.9990 against a
    // computed 0.0005 is a misclosure of −0.0015, not 399.9985.
    for (int unit : {2, 0}) {
        TestContext settings(unit);
        for (const auto& c : kRoutines) {
            if (c.kind == Kind::ResectionDistances)
                continue;
            SCOPED_TRACE(c.name);
            const List obs = observations(c.kind, unit, kKnownX, kKnownY, kMx, kMy);
            List wrapped = obs;
            // One angle is pushed above a full circle and another below zero, so folding is tested
            // in both directions.
            wrapped[0] += fullCircle(unit);
            wrapped[1] -= fullCircle(unit);
            const PointRecord start{kMx + 0.1, kMy + 0.1, ""};
            // Both calls make one step from the same start, so the results can be compared
            // directly without iterating.
            const auto plain = c.routine(kKnownX, kKnownY, obs, start, settings);
            const auto across = c.routine(kKnownX, kKnownY, wrapped, start, settings);
            ASSERT_TRUE(plain.hasResult());
            ASSERT_TRUE(across.hasResult());
            EXPECT_NEAR(across->X, plain->X, 1e-9);
            EXPECT_NEAR(across->Y, plain->Y, 1e-9);
            EXPECT_NEAR(across->residuals[0], plain->residuals[0], 1e-7);
            EXPECT_NEAR(across->sigma0Squared, plain->sigma0Squared, 1e-9 + 1e-9 * plain->sigma0Squared);
        }
    }
}

TEST(MultipleIntersectionResection, DegenerateInputs)
{
    TestContext settings(2);
    const char* intersection = "Δεν είναι δυνατή η συνόρθωση της γωνιακής εμπροσθοτομίας";
    const char* byAngles = "Δεν είναι δυνατή η συνόρθωση της γωνιακή οπισθοτομίας";
    const char* byDistances = "Δεν είναι δυνατή η συνόρθωση της πλευρικής οπισθοτομίας";
    const PointRecord M{kMx, kMy, ""};
    const List threeX(kKnownX.begin(), kKnownX.begin() + 3), threeY(kKnownY.begin(), kKnownY.begin() + 3);
    const List twoX(kKnownX.begin(), kKnownX.begin() + 2), twoY(kKnownY.begin(), kKnownY.begin() + 2);
    // Known points and M on one line parallel to the X axis.
    const List lineX = {0, 100, 300, 450}, lineY = {50, 50, 50, 50};
    // With M on the line, moving it along the line changes no bearing, and moving it across
    // changes no distance to first order. One coordinate is then undetermined and the normal
    // equations are singular.
    const PointRecord onLine{200, 50, ""};
    // The same on a slanted line at grid coordinates, where D comes out as rounding
    // noise instead of 0.
    List slantX, slantY;
    const auto onSlantAt = [](double t) {
        // A point t metres from a fixed base along a direction of 1.3 radians. Rounding each
        // coordinate separately is what takes the points slightly off the exact line.
        return PointRecord{kEast + 123.17 + std::cos(1.3) * t, kNorth + 456.31 + std::sin(1.3) * t, ""};
    };
    for (double t : {0.0, 137.0, 391.0, 650.0}) {
        slantX.push_back(onSlantAt(t).X);
        slantY.push_back(onSlantAt(t).Y);
    }
    // At 250 m, M lies between the second and third known points.
    const PointRecord onSlant = onSlantAt(250.0);

    // The two outcomes must stay distinct: a null sentence expects a fit failure with no message,
    // otherwise the outcome is empty and the last message is the error report.
    struct Case {
        const char* what;
        std::function<AdjustmentOutcome<PointFitResult>()> run;
        const char* sentence;    // nullptr: FitFailure without a report
        std::size_t otherMessages;  // messages before the report
    };
    const Case cases[] = {
        {"resection by angles, three points (no redundancy)",
         [&] {
             // Three points give two angles for two unknowns, so nothing is left over to estimate
             // the variance: 2 - 2 = 0.
             return Οπισθοτομία_Γωνίες(threeX, threeY, {40, 60}, M, settings);
         },
         byAngles, 0},
        {"resection by distances, two points (no redundancy)",
         [&] {
             return Οπισθοτομία_Πλευρές(twoX, twoY, {280, 260}, M, settings);
         },
         byDistances, 0},
        {"resection by angles on a line",
         [&] {
             return Οπισθοτομία_Γωνίες(lineX, lineY, {200, 0, 0}, onLine, settings);
         },
         nullptr, 0},
        {"resection by distances on a line",
         [&] {
             return Οπισθοτομία_Πλευρές(lineX, lineY, {200, 100, 100, 250}, onLine, settings);
         },
         nullptr, 0},
        {"intersection on a line",
         [&] {
             return Εμπροσθοτομία_Γωνίες(lineX, lineY, {0, 200, 0, 0, 0, 0, 200, 0}, onLine, settings);
         },
         intersection, 0},
        {"intersection on a slanted line at grid coordinates",
         [&] {
             return Εμπροσθοτομία_Γωνίες(slantX, slantY, {0, 0, 200, 0, 0, 200, 0, 0}, onSlant, settings);
         },
         intersection, 0},
        {"intersection, M on a known point",
         [&] {
             // Six angles is the right count for three points, so the failure comes from M's
             // position: a bearing from a point to itself has no direction.
             return Εμπροσθοτομία_Γωνίες(threeX, threeY, {1, 2, 3, 4, 5, 6}, PointRecord{kKnownX[1], kKnownY[1], ""}, settings);
         },
         intersection, 1},
        {"resection by angles, M on a known point",
         [&] {
             return Οπισθοτομία_Γωνίες(kKnownX, kKnownY, {1, 2, 3, 4}, PointRecord{kKnownX[2], kKnownY[2], ""}, settings);
         },
         byAngles, 1},
        {"resection by distances, M on a known point",
         [&] {
             return Οπισθοτομία_Πλευρές(kKnownX, kKnownY, {1, 2, 3, 4, 5}, PointRecord{kKnownX[2], kKnownY[2], ""}, settings);
         },
         byDistances, 0},
        {"too few angles",
         [&] {
             // Five known points need 2 · 5 = 10 angles.
             return Εμπροσθοτομία_Γωνίες(kKnownX, kKnownY, {1, 2, 3}, M, settings);
         },
         intersection, 0},
        {"too few distances",
         [&] {
             return Οπισθοτομία_Πλευρές(kKnownX, kKnownY, {1, 2}, M, settings);
         },
         byDistances, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is attached before the case runs and to the same sink its lambda uses, so
        // it catches the messages of that case alone.
        messages::ScopedAssistant scripted(settings.sink);
        const auto outcome = c.run();
        if (!c.sentence) {
            EXPECT_TRUE(outcome.isFitFailure());
            EXPECT_TRUE(scripted.requests().empty());
            continue;
        }
        EXPECT_TRUE(outcome.isEmpty());
        // Fatal on purpose: the checks below read the last request, which must exist.
        ASSERT_EQ(scripted.requests().size(), c.otherMessages + 1);
        EXPECT_EQ(scripted.requests().back().AssistantType, 7);
        EXPECT_NE(scripted.requests().back().strLabels.find(c.sentence), std::string::npos);
    }
}

}  // namespace multiple_intersection_resection_test
