#include "core/line_fits.h"

#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>
#include <Eigen/LU>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>
#include <vector>

namespace line_fits_test {

using namespace mthΣυνορθώσεις;

namespace {

using List = std::vector<double>;

constexpr double kLineEast = 500000.0, kLineNorth = 4200000.0;

// Shifting the points by (kLineEast, kLineNorth) must give the same line: the same slope
// up to the rounding of the shifted input (about 1e-9 m in a northing of 4 200 km),
// and the same height at the points' own abscissa xAt to well below a millimetre.
void expectSameLineShifted(double aGrid, double bGrid, double aLocal, double bLocal, double xAt)
{
    EXPECT_NEAR(aGrid, aLocal, 1e-9);
    EXPECT_NEAR(aGrid * (xAt + kLineEast) + bGrid, aLocal * xAt + bLocal + kLineNorth, 1e-6);
}

// Standard errors and variances from shifted input agree to the input's rounding.
void expectSameStatistic(double grid, double local)
{
    EXPECT_NEAR(grid, local, 1e-6 * std::abs(local));
}

List shifted(const List& values, double by)
{
    List out = values;
    for (double& v : out)
        v += by;
    return out;
}

// Ordinary least squares y = A·p by the normal equations, with the standard errors
// from s²·(AᵀA)⁻¹, s² = Σe² / (rows − unknowns). The rows are kept as fixed-size
// vectors, so that the reference solves only small fixed-size systems.
template <int Unknowns>
struct OlsSolution {
    Eigen::Matrix<double, Unknowns, 1> p, sigma;
    double s2 = 0;
};

template <int Unknowns>
struct OlsRows {
    using Row = Eigen::Matrix<double, Unknowns, 1>;
    std::vector<std::pair<Row, double>> rows;

    void add(const Row& a, double y) { rows.emplace_back(a, y); }

    OlsSolution<Unknowns> solve() const
    {
        Eigen::Matrix<double, Unknowns, Unknowns> N = Eigen::Matrix<double, Unknowns, Unknowns>::Zero();
        Row aty = Row::Zero();
        for (const auto& [a, y] : rows) {
            N += a * a.transpose();
            aty += a * y;
        }
        OlsSolution<Unknowns> s;
        s.p = N.ldlt().solve(aty);
        double squares = 0;
        for (const auto& [a, y] : rows)
            squares += (y - a.dot(s.p)) * (y - a.dot(s.p));
        s.s2 = squares / static_cast<double>(rows.size() - Unknowns);
        s.sigma = (s.s2 * N.inverse()).diagonal().cwiseSqrt();
        return s;
    }
};

// Points near y = 0.8·x + 3 with fixed deviations.
const List kX = {0, 2, 3.5, 5, 7.2, 9};
const List kY = {3.04, 4.56, 5.74, 7.06, 8.71, 10.17};
// A second set near y = 0.8·x − 4.
const List kX2 = {1, 2.5, 4, 6, 8.5};
const List kY2 = {-3.17, -2.03, -0.75, 0.81, 2.85};

}  // namespace

TEST(LinearFit, MatchesOrdinaryLeastSquares)
{
    TestContext context;
    const auto fit = Linear_Fit(kX, kY, context);
    ASSERT_TRUE(fit.hasResult());
    OlsRows<2> rows;
    for (std::size_t i = 0; i < kX.size(); ++i)
        rows.add({kX[i], 1.0}, kY[i]);
    const auto ols = rows.solve();
    EXPECT_NEAR(fit->a, ols.p(0), 1e-12);
    EXPECT_NEAR(fit->b, ols.p(1), 1e-12);
    EXPECT_NEAR(fit->sigmaA, ols.sigma(0), 1e-12);
    EXPECT_NEAR(fit->sigmaB, ols.sigma(1), 1e-12);

    // Residual vectors: perpendicular to the line, as long as each point's distance.
    double squares = 0;
    for (std::size_t i = 0; i < kX.size(); ++i) {
        const double distance = (kY[i] - fit->a * kX[i] - fit->b) / std::sqrt(1 + fit->a * fit->a);
        EXPECT_NEAR(std::hypot(fit->vx[i], fit->vy[i]), std::abs(distance), 1e-12);
        EXPECT_NEAR(fit->vx[i], -fit->a * fit->vy[i], 1e-12);
        EXPECT_GT(fit->vy[i] * distance, -1e-15);  // from the foot to the point
        squares += distance * distance;
    }
    EXPECT_NEAR(fit->sigma0Squared, squares / (kX.size() - 2), 1e-14);
}

TEST(LinearFit, GridCoordinatesGiveTheSameLine)
{
    TestContext context;
    const auto local = Linear_Fit(kX, kY, context);
    const auto grid = Linear_Fit(shifted(kX, kLineEast), shifted(kY, kLineNorth), context);
    ASSERT_TRUE(local.hasResult());
    ASSERT_TRUE(grid.hasResult());
    expectSameLineShifted(grid->a, grid->b, local->a, local->b, 5.0);
    expectSameStatistic(grid->sigma0Squared, local->sigma0Squared);
    expectSameStatistic(grid->sigmaA, local->sigmaA);
    for (std::size_t i = 0; i < kX.size(); ++i)
        EXPECT_NEAR(grid->vy[i], local->vy[i], 1e-9);
}

TEST(LinearFit, ExactAndDegenerateLines)
{
    TestContext context;
    messages::ScopedAssistant scripted(context.sink);
    const auto exact = Linear_Fit({1, 2, 4}, {5, 7, 11}, context);
    ASSERT_TRUE(exact.hasResult());
    EXPECT_NEAR(exact->a, 2, 1e-14);
    EXPECT_NEAR(exact->b, 3, 1e-13);
    EXPECT_NEAR(exact->sigma0Squared, 0, 1e-24);
    EXPECT_NEAR(exact->sigmaA, 0, 1e-12);
    EXPECT_NEAR(exact->sigmaB, 0, 1e-12);

    // All X equal (0.1 three times: its mean is not exactly 0.1): no line along y.
    EXPECT_TRUE(Linear_Fit({0.1, 0.1, 0.1}, {1, 2, 4}, context).isFitFailure());
    const auto swapped = Linear_Fit({1, 2, 4}, {0.1, 0.1, 0.1}, context);
    ASSERT_TRUE(swapped.hasResult());
    EXPECT_EQ(swapped->a, 0.0);
    EXPECT_NEAR(swapped->b, 0.1, 1e-15);
    EXPECT_TRUE(scripted.requests().empty());
}

TEST(LineFits, FaultsAreReportedOnceAndGiveNoResult)
{
    TestContext context;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<bool()> run;  // true when the outcome is the empty value
        const char* sentence;
        const char* procedure;
    };
    const char* line = "Δεν είναι δυνατή η συνόρθωση της ευθείας";
    const char* parallel = "Δεν είναι δυνατή η συνόρθωση των παράλληλων ευθειών";
    const char* perpendicular = "Δεν είναι δυνατή η συνόρθωση των κάθετων ευθειών";
    const Case cases[] = {
        {"two points",
         [&] {
             return Linear_Fit({1, 2}, {1, 3}, context).isEmpty();
         },
         line, "Linear_Fit"},
        {"no points", [&] { return Linear_Fit({}, {}, context).isEmpty(); }, line, "Linear_Fit"},
        {"short Y list",
         [&] {
             return Linear_Fit({1, 2, 3}, {1, 3}, context).isEmpty();
         },
         line, "Linear_Fit"},
        {"NaN",
         [&, nan] {
             return Linear_Fit({1, 2, 3}, {1, nan, 3}, context).isEmpty();
         },
         line, "Linear_Fit"},
        {"parallel, three points",
         [&] {
             return Parallel_Fit({1, 2}, {1, 2}, {1}, {5}, context).isEmpty();
         },
         parallel, "Parallel_Fit"},
        {"parallel, vertical",
         [&] {
             return Parallel_Fit({1, 1}, {1, 2}, {3, 3}, {5, 6}, context).isEmpty();
         },
         parallel, "Parallel_Fit"},
        {"parallel at distance, two points",
         [&] { return Parallel_Fit_Distance({1}, {1}, {2}, {3}, 1, 0, 1, context).isEmpty(); }, parallel,
         "Parallel_Fit_Distance"},
        {"perpendicular, slope 0",
         [&] {
             return Perpendicular_Fit({0, 1, 2}, {0, 1, 2}, {0, 1}, {5, 4}, 0, context).isEmpty();
         },
         perpendicular, "Perpendicular_Fit"},
        {"perpendicular, three points",
         [&] {
             return Perpendicular_Fit({0, 1}, {0, 1}, {0}, {5}, 1, context).isEmpty();
         },
         perpendicular, "Perpendicular_Fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages::ScopedAssistant scripted(context.sink);
        EXPECT_TRUE(c.run());
        ASSERT_EQ(scripted.requests().size(), 1u);
        const auto& labels = scripted.requests()[0].strLabels;
        EXPECT_NE(labels.find(c.sentence), std::string::npos);
        EXPECT_NE(labels.find(std::string("Procedure : ") + c.procedure), std::string::npos);
    }
}

TEST(ParallelFit, MatchesOrdinaryLeastSquaresWithTwoIntercepts)
{
    TestContext context;
    const auto fit = Parallel_Fit(kX, kY, kX2, kY2, context);
    ASSERT_TRUE(fit.hasResult());
    const std::size_t n1 = kX.size(), n2 = kX2.size();
    OlsRows<3> rows;
    for (std::size_t i = 0; i < n1; ++i)
        rows.add({kX[i], 1, 0}, kY[i]);
    for (std::size_t i = 0; i < n2; ++i)
        rows.add({kX2[i], 0, 1}, kY2[i]);
    const auto ols = rows.solve();
    EXPECT_NEAR(fit->a1, ols.p(0), 1e-12);
    EXPECT_EQ(fit->a2, fit->a1);
    EXPECT_NEAR(fit->b1, ols.p(1), 1e-12);
    EXPECT_NEAR(fit->b2, ols.p(2), 1e-12);
    EXPECT_NEAR(fit->sigmaA, ols.sigma(0), 1e-12);
    EXPECT_NEAR(fit->sigmaB1, ols.sigma(1), 1e-12);
    EXPECT_NEAR(fit->sigmaB2, ols.sigma(2), 1e-12);
    EXPECT_NEAR(fit->sigma0Squared, ols.s2 / (1 + fit->a1 * fit->a1), 1e-14);
    for (std::size_t i = 0; i < n2; ++i)
        EXPECT_NEAR(fit->distances2[i], std::abs(kY2[i] - fit->a1 * kX2[i] - fit->b2) / std::hypot(fit->a1, 1.0),
                    1e-12);

    const auto grid = Parallel_Fit(shifted(kX, kLineEast), shifted(kY, kLineNorth), shifted(kX2, kLineEast),
                                   shifted(kY2, kLineNorth), context);
    ASSERT_TRUE(grid.hasResult());
    expectSameLineShifted(grid->a1, grid->b1, fit->a1, fit->b1, 5.0);
    expectSameLineShifted(grid->a2, grid->b2, fit->a2, fit->b2, 5.0);
    expectSameStatistic(grid->sigmaA, fit->sigmaA);
}

TEST(ParallelFit, TwoExactParallelLines)
{
    TestContext context;
    const auto fit = Parallel_Fit({0, 1, 2}, {1, 3, 5}, {0, 2}, {-4, 0}, context);
    ASSERT_TRUE(fit.hasResult());
    EXPECT_NEAR(fit->a1, 2, 1e-14);
    EXPECT_NEAR(fit->b1, 1, 1e-14);
    EXPECT_NEAR(fit->b2, -4, 1e-14);
    EXPECT_NEAR(fit->sigma0Squared, 0, 1e-26);
}

namespace {

// The least-squares line pair of a given distance d, independently: for a slope a the
// best common intercept is the mean of y − a·x − [set 2] d·√(a² + 1); the slope then
// minimises the sum of squares (golden section on a bracket).
std::pair<double, double> parallelAtDistanceByProfile(const List& X1, const List& Y1, const List& X2, const List& Y2,
                                                      double d, double lo, double hi)
{
    auto intercept = [&](double a) {
        double sum = 0;
        for (std::size_t i = 0; i < X1.size(); ++i)
            sum += Y1[i] - a * X1[i];
        for (std::size_t i = 0; i < X2.size(); ++i)
            sum += Y2[i] - a * X2[i] - d * std::sqrt(a * a + 1);
        return sum / static_cast<double>(X1.size() + X2.size());
    };
    auto squares = [&](double a) {
        const double b = intercept(a);
        double s = 0;
        for (std::size_t i = 0; i < X1.size(); ++i)
            s += std::pow(Y1[i] - a * X1[i] - b, 2);
        for (std::size_t i = 0; i < X2.size(); ++i)
            s += std::pow(Y2[i] - a * X2[i] - b - d * std::sqrt(a * a + 1), 2);
        return s;
    };
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int k = 0; k < 200; ++k) {
        const double p = hi - g * (hi - lo), q = lo + g * (hi - lo);
        (squares(p) < squares(q) ? hi : lo) = (squares(p) < squares(q) ? q : p);
    }
    const double a = (lo + hi) / 2;
    return {a, intercept(a)};
}

template <typename Step>
LinePairFitResult iterate(Step step, int maxPasses = 50)
{
    LinePairFitResult last;
    for (int pass = 0; pass < maxPasses; ++pass) {
        const auto outcome = step(last);
        EXPECT_TRUE(outcome.hasResult());
        if (!outcome.hasResult())
            break;
        const bool settled = std::abs(outcome->a1 - last.a1) < 1e-13 && std::abs(outcome->b1 - last.b1) < 1e-9;
        last = *outcome;
        if (settled && pass > 0)
            break;
    }
    return last;
}

}  // namespace

TEST(ParallelFitDistance, ConvergesToTheLeastSquaresPairInAnyOrigin)
{
    TestContext context;
    const double d = 7.0 / std::sqrt(1 + 0.64);  // line 2 about 7 m lower in y
    const double dist = -d;
    const auto [aRef, bRef] = parallelAtDistanceByProfile(kX, kY, kX2, kY2, dist, 0.5, 1.1);
    for (const auto& [east, north] : {std::pair{0.0, 0.0}, std::pair{kLineEast, kLineNorth}}) {
        SCOPED_TRACE(east);
        const List x1 = shifted(kX, east), y1 = shifted(kY, north), x2 = shifted(kX2, east), y2 = shifted(kY2, north);
        LinePairFitResult start;
        start.a1 = 0.7;
        start.b1 = 3.0 + north - 0.7 * east;
        bool first = true;
        const auto fit = iterate([&](const LinePairFitResult& last) {
            const auto& from = first ? start : last;
            first = false;
            return Parallel_Fit_Distance(x1, y1, x2, y2, from.a1, from.b1, dist, context);
        });
        EXPECT_NEAR(fit.a1, aRef, 1e-9);
        // The line's height near the points, in the caller's origin.
        EXPECT_NEAR(fit.a1 * (5 + east) + fit.b1, aRef * 5 + bRef + north, 1e-6);
        EXPECT_NEAR(fit.b2, fit.b1 + dist * std::sqrt(fit.a1 * fit.a1 + 1), 1e-9);
        // At the fixed point the distances are the exact perpendicular ones.
        for (std::size_t i = 0; i < x2.size(); ++i)
            EXPECT_NEAR(fit.distances2[i], std::abs(y2[i] - fit.a1 * x2[i] - fit.b2) / std::hypot(fit.a1, 1.0), 1e-6);
    }
}

TEST(ParallelFitDistance, ZeroDistanceAndSingularSystem)
{
    TestContext context;
    messages::ScopedAssistant scripted(context.sink);
    const auto one = Parallel_Fit_Distance({0, 1, 2}, {1, 3, 5}, {3, 4}, {7, 9}, 2, 1, 0, context);
    ASSERT_TRUE(one.hasResult());
    EXPECT_NEAR(one->a1, 2, 1e-12);
    EXPECT_EQ(one->b2, one->b1);
    EXPECT_EQ(one->sigmaB2, 0.0);
    // Every abscissa alike (a vertical pair with d = 0): no solution, no report.
    EXPECT_TRUE(Parallel_Fit_Distance({0.1, 0.1, 0.1}, {1, 2, 3}, {0.1, 0.1}, {5, 6}, 1, 0, 0, context).isFitFailure());
    EXPECT_TRUE(scripted.requests().empty());
}

namespace {

// The fixed point of the perpendicular fit, independently: set 1 by its deviations
// along y, set 2 by its deviations along y from a line of slope −1/a weighted by a²;
// its slope is the root of Σ(ỹ1 − a·x̃1)·x̃1 + Σ(a·ỹ2 + x̃2)·x̃2 / a (bisection).
double perpendicularSlopeByBisection(const List& X1, const List& Y1, const List& X2, const List& Y2, double lo,
                                     double hi)
{
    auto centred = [](const List& v) {
        double m = 0;
        for (double x : v)
            m += x;
        m /= static_cast<double>(v.size());
        List out;
        for (double x : v)
            out.push_back(x - m);
        return out;
    };
    const List x1 = centred(X1), y1 = centred(Y1), x2 = centred(X2), y2 = centred(Y2);
    auto f = [&](double a) {
        double s = 0;
        for (std::size_t i = 0; i < x1.size(); ++i)
            s += (y1[i] - a * x1[i]) * x1[i];
        for (std::size_t i = 0; i < x2.size(); ++i)
            s += (a * y2[i] + x2[i]) * x2[i] / a;
        return s;
    };
    for (int k = 0; k < 200; ++k) {
        const double mid = (lo + hi) / 2;
        ((f(mid) > 0) == (f(lo) > 0) ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Points near y = 0.5·x + 1 and near the perpendicular y = −2·x + 20.
const List kPx1 = {0, 2, 4, 6, 8, 10};
const List kPy1 = {1.02, 1.97, 3.01, 4.03, 4.98, 6.01};
const List kPx2 = {6, 7, 8, 9};
const List kPy2 = {8.03, 5.98, 4.01, 1.97};

}  // namespace

TEST(PerpendicularFit, ConvergesToItsFixedPointInAnyOrigin)
{
    TestContext context;
    const double aRef = perpendicularSlopeByBisection(kPx1, kPy1, kPx2, kPy2, 0.3, 0.7);
    LinePairFitResult localFit;
    for (const auto& [east, north] : {std::pair{0.0, 0.0}, std::pair{kLineEast, kLineNorth}}) {
        SCOPED_TRACE(east);
        const List x1 = shifted(kPx1, east), y1 = shifted(kPy1, north), x2 = shifted(kPx2, east),
                   y2 = shifted(kPy2, north);
        double slope = 0.4;
        LinePairFitResult fit;
        for (int pass = 0; pass < 50; ++pass) {
            const auto outcome = Perpendicular_Fit(x1, y1, x2, y2, slope, context);
            ASSERT_TRUE(outcome.hasResult());
            fit = *outcome;
            if (std::abs(fit.a1 - slope) < 1e-14)
                break;
            slope = fit.a1;
        }
        EXPECT_NEAR(fit.a1, aRef, 1e-10);
        EXPECT_NEAR(fit.a2, -1 / fit.a1, 1e-12);
        // At the fixed point: exact perpendicular distances to both lines.
        for (std::size_t i = 0; i < x2.size(); ++i)
            EXPECT_NEAR(fit.distances2[i], std::abs(y2[i] - fit.a2 * x2[i] - fit.b2) / std::hypot(fit.a2, 1.0), 1e-7);
        if (east == 0.0) {
            localFit = fit;
        } else {
            expectSameLineShifted(fit.a1, fit.b1, localFit.a1, localFit.b1, 5.0);
            expectSameLineShifted(fit.a2, fit.b2, localFit.a2, localFit.b2, 7.5);
            expectSameStatistic(fit.sigma0Squared, localFit.sigma0Squared);
            expectSameStatistic(fit.sigmaA, localFit.sigmaA);
        }
    }
}

TEST(PerpendicularFit, FixedPointIsCloseToTheOrthogonalFit)
{
    TestContext context;
    // The orthogonal least-squares pair of perpendicular lines, independently: each
    // line through its set's centroid, the normal of line 1 the eigenvector of the
    // smallest eigenvalue of C1 + Rᵀ·C2·R (R turns line 1's normal into line 2's).
    auto scatter = [](const List& x, const List& y) {
        Eigen::Vector2d mean = Eigen::Vector2d::Zero();
        for (std::size_t i = 0; i < x.size(); ++i)
            mean += Eigen::Vector2d(x[i], y[i]);
        mean /= static_cast<double>(x.size());
        Eigen::Matrix2d c = Eigen::Matrix2d::Zero();
        for (std::size_t i = 0; i < x.size(); ++i) {
            const Eigen::Vector2d d = Eigen::Vector2d(x[i], y[i]) - mean;
            c += d * d.transpose();
        }
        return c;
    };
    Eigen::Matrix2d R;
    R << 0, 1, -1, 0;
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> eigen(scatter(kPx1, kPy1)
                                                               + R.transpose() * scatter(kPx2, kPy2) * R);
    const Eigen::Vector2d normal = eigen.eigenvectors().col(0);
    const double orthogonalSlope = -normal(0) / normal(1);

    double slope = 0.4;
    for (int pass = 0; pass < 50; ++pass) {
        const auto outcome = Perpendicular_Fit(kPx1, kPy1, kPx2, kPy2, slope, context);
        ASSERT_TRUE(outcome.hasResult());
        slope = outcome->a1;
    }
    // The two estimators differ by the square of the scatter (2 cm over 10 m here).
    EXPECT_NEAR(slope, orthogonalSlope, 1e-5);
}

TEST(PerpendicularFit, StandardErrorOfTheSlopeDoesNotMoveWithTheOrigin)
{
    TestContext context;
    // One step from the same approximate slope: σa must be the same in any origin.
    const auto local = Perpendicular_Fit(kPx1, kPy1, kPx2, kPy2, 0.45, context);
    const auto grid = Perpendicular_Fit(shifted(kPx1, kLineEast), shifted(kPy1, kLineNorth), shifted(kPx2, kLineEast),
                                        shifted(kPy2, kLineNorth), 0.45, context);
    ASSERT_TRUE(local.hasResult());
    ASSERT_TRUE(grid.hasResult());
    EXPECT_NEAR(grid->a1, local->a1, 1e-9);
    expectSameStatistic(grid->sigmaA, local->sigmaA);
    EXPECT_GT(local->sigmaA, 0.0);
}

TEST(PerpendicularFit, ExactPerpendicularLines)
{
    TestContext context;
    const auto fit = Perpendicular_Fit({0, 2, 4}, {1, 2, 3}, {6, 7, 8}, {8, 6, 4}, 0.5, context);
    ASSERT_TRUE(fit.hasResult());
    EXPECT_NEAR(fit->a1, 0.5, 1e-14);
    EXPECT_NEAR(fit->b1, 1, 1e-13);
    EXPECT_NEAR(fit->a2, -2, 1e-13);
    EXPECT_NEAR(fit->b2, 20, 1e-12);
    EXPECT_NEAR(fit->sigma0Squared, 0, 1e-24);
}

namespace {

// Two walls of a building corner: set 1 near y = 0.6·x + 1798.3, set 2 near the
// perpendicular through about (1997, 3005).
const List kWallX1 = {2001.71, 2005.57, 2009.43, 2013.20};
const List kWallY1 = {3001.03, 3003.35, 3005.66, 3007.93};
const List kWallX2 = {1999.08, 1996.97, 1995.00};
const List kWallY2 = {3001.54, 3005.06, 3008.31};

// The perpendicular step repeated from the slope of set 1's first and last point
// until the slope stops changing.
LinePairFitResult settledPerpendicular(const List& x1, const List& y1, const List& x2, const List& y2, double slope,
                                       const CoreContext& context)
{
    LinePairFitResult fit;
    for (int pass = 0; pass < 100; ++pass) {
        const auto outcome = Perpendicular_Fit(x1, y1, x2, y2, slope, context);
        EXPECT_TRUE(outcome.hasResult());
        if (!outcome.hasResult())
            break;
        fit = *outcome;
        if (std::abs(fit.a1 - slope) < 1e-15)
            break;
        slope = fit.a1;
    }
    return fit;
}

// The standard errors of (a, b1, b2) at the fixed point, independently: the model
// y1 = a·x1 + b1 (weight 1) and y2 = −x2/a + b2 (weight a², the step's frozen weight)
// linearised at the fixed point, s² = Σw·e²/(n − 3), covariance s²·(JᵀWJ)⁻¹ through
// a QR decomposition of √W·J.
Eigen::Vector3d perpendicularStandardErrors(const List& X1, const List& Y1, const List& X2, const List& Y2, double a)
{
    const std::size_t n1 = X1.size(), n2 = X2.size();
    auto mean = [](const List& v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); };
    const double b1 = mean(Y1) - a * mean(X1), b2 = mean(Y2) + mean(X2) / a;
    // R of a QR decomposition of √W·J, built a row at a time by Givens rotations: as
    // stable as the decomposition of the whole matrix, far from the origin too, where
    // the normal matrix would lose the digits compared here.
    Eigen::Matrix3d R = Eigen::Matrix3d::Zero();
    double squares = 0;
    auto add = [&](Eigen::Vector3d row, double residual) {
        for (int k = 0; k < 3; ++k) {
            const double r = std::hypot(R(k, k), row(k));
            if (r == 0)
                continue;
            const double c = R(k, k) / r, s = row(k) / r;
            for (int j = k; j < 3; ++j) {
                const double upper = R(k, j);
                R(k, j) = c * upper + s * row(j);
                row(j) = -s * upper + c * row(j);
            }
        }
        squares += residual * residual;
    };
    for (std::size_t i = 0; i < n1; ++i)
        add({X1[i], 1, 0}, Y1[i] - a * X1[i] - b1);
    for (std::size_t i = 0; i < n2; ++i)
        add({std::abs(a) * X2[i] / (a * a), 0, std::abs(a)}, std::abs(a) * (Y2[i] + X2[i] / a - b2));
    const double s2 = squares / static_cast<double>(n1 + n2 - 3);
    const Eigen::Matrix3d Rinv = R.inverse();
    return (s2 * Rinv * Rinv.transpose()).diagonal().cwiseSqrt();
}

}  // namespace

TEST(PerpendicularFit, StandardErrorsAreThoseOfTheSlopeAndOfTheTwoIntercepts)
{
    TestContext context;
    for (const auto& [east, north] :
         {std::pair{0.0, 0.0}, std::pair{-2000.0, -3000.0}, std::pair{kLineEast, kLineNorth}}) {
        SCOPED_TRACE(east);
        const List x1 = shifted(kWallX1, east), y1 = shifted(kWallY1, north), x2 = shifted(kWallX2, east),
                   y2 = shifted(kWallY2, north);
        const double aRef = perpendicularSlopeByBisection(x1, y1, x2, y2, 0.5, 0.7);
        const LinePairFitResult fit = settledPerpendicular(x1, y1, x2, y2, (y1[3] - y1[0]) / (x1[3] - x1[0]), context);
        EXPECT_NEAR(fit.a1, aRef, 1e-10);
        const Eigen::Vector3d sigma = perpendicularStandardErrors(x1, y1, x2, y2, aRef);
        EXPECT_NEAR(fit.sigmaA, sigma(0), 1e-6 * sigma(0));
        EXPECT_NEAR(fit.sigmaB1, sigma(1), 1e-6 * sigma(1));
        EXPECT_NEAR(fit.sigmaB2, sigma(2), 1e-6 * sigma(2));
    }
    // Near the origin the intercepts' errors are close to the lines' own position
    // errors; at grid coordinates the slope's error carried over hundreds of
    // kilometres dominates them.
    const LinePairFitResult local =
        settledPerpendicular(shifted(kWallX1, -2000), shifted(kWallY1, -3000), shifted(kWallX2, -2000),
                             shifted(kWallY2, -3000), 0.6, context);
    const LinePairFitResult grid =
        settledPerpendicular(shifted(kWallX1, kLineEast), shifted(kWallY1, kLineNorth), shifted(kWallX2, kLineEast),
                             shifted(kWallY2, kLineNorth), 0.6, context);
    EXPECT_LT(local.sigmaB1, 0.01);
    EXPECT_GT(grid.sigmaB1, 100.0);
}

namespace {

// Walls along the axes: set 1 near y = 3 with its first and last point on one y,
// set 2 near x = 10.
const List kAxisX1 = {12.0, 15.5, 19.0, 23.0, 27.0};
const List kAxisY1 = {3.000, 3.004, 2.997, 3.006, 3.000};
const List kAxisX2 = {10.003, 9.996, 10.002, 9.998};
const List kAxisY2 = {5.0, 9.0, 13.5, 17.0};

}  // namespace

TEST(PerpendicularFit, WallsAlongTheAxesAreFittedInTurnedAxes)
{
    TestContext context;
    messages::ScopedAssistant scripted(context.sink);
    for (const auto& [east, north] : {std::pair{0.0, 0.0}, std::pair{kLineEast, kLineNorth}}) {
        SCOPED_TRACE(east);
        const List x1 = shifted(kAxisX1, east), y1 = shifted(kAxisY1, north), x2 = shifted(kAxisX2, east),
                   y2 = shifted(kAxisY2, north);
        // Straight from the first and last point, the step has no slope to start from.
        EXPECT_TRUE(Perpendicular_Fit(x1, y1, x2, y2, (y1[4] - y1[0]) / (x1[4] - x1[0]), context).isEmpty());

        const TurnedAxes axes{x1[0], y1[0], kHalfRightAngle};
        const PointLists t1 = Turn_Points(axes, x1, y1), t2 = Turn_Points(axes, x2, y2);
        EXPECT_NEAR(Turn_Slope(axes, 0.0), -1.0, 1e-15);
        const LinePairFitResult turned = settledPerpendicular(t1.X, t1.Y, t2.X, t2.Y, Turn_Slope(axes, 0.0), context);
        const auto back = Turn_Back_Perpendicular(turned, axes, x1, y1, x2, y2, context);
        ASSERT_TRUE(back.hasResult());

        // Independently: the fixed point in the turned axes by bisection, its line 1
        // turned back by its angle and laid through set 1's centroid; line 2 at right
        // angles through set 2's centroid, as x = a2·y + b2.
        const double aTurned = perpendicularSlopeByBisection(t1.X, t1.Y, t2.X, t2.Y, -1.2, -0.8);
        const double slope = std::tan(std::atan(aTurned) + std::numbers::pi / 4);
        auto mean = [](const List& v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); };
        EXPECT_NEAR(back->a1, slope, 1e-10);
        EXPECT_NEAR(back->a2, -slope, 1e-10);
        EXPECT_NEAR(back->a1 * mean(x1) + back->b1, mean(y1), 1e-6);
        EXPECT_NEAR(back->a2 * mean(y2) + back->b2, mean(x2), 1e-6);
        EXPECT_NEAR(back->sigma0Squared, turned.sigma0Squared, 0.0);
        for (std::size_t i = 0; i < x1.size(); ++i)
            EXPECT_NEAR(back->distances1[i], std::abs(y1[i] - back->a1 * x1[i] - back->b1) / std::hypot(back->a1, 1.0),
                        1e-7);
        for (std::size_t i = 0; i < x2.size(); ++i)
            EXPECT_NEAR(back->distances2[i], std::abs(x2[i] - back->a2 * y2[i] - back->b2) / std::hypot(back->a2, 1.0),
                        1e-7);

        // Standard errors: those of the turned fit (computed independently as above)
        // carried back into the axes of the points through the turn, numerically differentiated.
        const Eigen::Vector3d sigmaTurned = perpendicularStandardErrors(t1.X, t1.Y, t2.X, t2.Y, aTurned);
        auto slopeBack = [](double a) { return (1 + a) / (1 - a); };
        const double h = 1e-7;
        const double dSlope = (slopeBack(aTurned + h) - slopeBack(aTurned - h)) / (2 * h);
        EXPECT_NEAR(back->sigmaA, std::abs(dSlope) * sigmaTurned(0), 1e-5 * back->sigmaA);
        // The intercepts: the perpendicular error at each centroid, σ0/√n, and the slope.
        const double s0 = std::sqrt(turned.sigma0Squared);
        const double perp1 = s0 / std::sqrt(5.0), perp2 = s0 / std::sqrt(4.0);
        EXPECT_NEAR(back->sigmaB1,
                    std::hypot(perp1 * std::hypot(1, slope), mean(x1) * back->sigmaA), 1e-6 * back->sigmaB1);
        EXPECT_NEAR(back->sigmaB2,
                    std::hypot(perp2 * std::hypot(1, slope), mean(y2) * back->sigmaA), 1e-6 * back->sigmaB2);
        // The perpendicular error at the centroid is the turned fit's own (its σ of b
        // with the slope's share taken out).
        const double xc1 = mean(t1.X);
        EXPECT_NEAR(std::sqrt(sigmaTurned(1) * sigmaTurned(1) - xc1 * xc1 * sigmaTurned(0) * sigmaTurned(0))
                        / std::hypot(1.0, aTurned),
                    perp1, 1e-6 * perp1);
    }
    EXPECT_EQ(scripted.requests().size(), 2u) << "the two refused steps from slope 0";
}

}  // namespace line_fits_test
