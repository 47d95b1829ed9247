#include "core/circle_fits.h"

#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

namespace circle_fits_test {

using namespace mthΣυνορθώσεις;

namespace {

using List = std::vector<double>;

constexpr double kEast = 500000.0, kNorth = 4200000.0;

// Points within a few millimetres of the circle about (100, 200) with radius 50.
struct Points {
    List X, Y;
};

Points noisyArc(double east = 0, double north = 0)
{
    const double angles[] = {0.1, 0.7, 1.3, 2.2, 2.9, 3.8, 4.6, 5.5};
    const double noise[] = {0.004, -0.003, 0.002, -0.005, 0.001, 0.003, -0.002, -0.001};
    Points p;
    for (int i = 0; i < 8; ++i) {
        const double r = 50 + noise[i];
        p.X.push_back(east + 100 + r * std::sin(angles[i]));
        p.Y.push_back(north + 200 + r * std::cos(angles[i]));
    }
    return p;
}

// The geometric (orthogonal) least-squares circle, independently: Gauss-Newton on
// the distances ρ − R with the analytic Jacobian; a fixed radius when fixedR > 0.
Eigen::Vector3d geometricCircle(const Points& p, Eigen::Vector3d c, double fixedR = 0)
{
    if (fixedR > 0)
        c(2) = fixedR;
    const int unknowns = fixedR > 0 ? 2 : 3;
    for (int pass = 0; pass < 50; ++pass) {
        Eigen::MatrixXd J(p.X.size(), unknowns);
        Eigen::VectorXd r(p.X.size());
        for (std::size_t i = 0; i < p.X.size(); ++i) {
            const double dx = p.X[i] - c(0), dy = p.Y[i] - c(1), rho = std::hypot(dx, dy);
            J(i, 0) = -dx / rho;
            J(i, 1) = -dy / rho;
            if (unknowns == 3)
                J(i, 2) = -1;
            r(i) = rho - c(2);
        }
        const Eigen::VectorXd step = (J.transpose() * J).ldlt().solve(-J.transpose() * r);
        c.head(unknowns) += step;
        if (step.norm() < 1e-13)
            break;
    }
    return c;
}

template <typename Fit, typename Result>
Result iterateToFixedPoint(Fit fit, Result start)
{
    Result last = start;
    for (int pass = 0; pass < 100; ++pass) {
        const auto outcome = fit(last);
        EXPECT_TRUE(outcome.hasResult());
        if (!outcome.hasResult())
            break;
        const bool settled = std::abs(outcome->Xc - last.Xc) < 1e-11 && std::abs(outcome->Yc - last.Yc) < 1e-11;
        last = *outcome;
        if (settled)
            break;
    }
    return last;
}

}  // namespace

TEST(CircleFit, PointsExactlyOnTheCircle)
{
    TestContext context;
    // (3, 4), (−4, 3)… lie on the circle of radius 5 about the origin, shifted.
    const List X = {13, 6, 7, 15}, Y = {24, 23, 16, 20};
    const auto known = Circular_Fit_R_known(X, Y, 10, 20, 5, context);
    ASSERT_TRUE(known.hasResult());
    EXPECT_NEAR(known->Xc, 10, 1e-12);
    EXPECT_NEAR(known->Yc, 20, 1e-12);
    EXPECT_NEAR(known->sigma0Squared, 0, 1e-24);
    EXPECT_NEAR(known->sigmaXc, 0, 1e-12);
    for (double v : known->residuals)
        EXPECT_NEAR(v, 0, 1e-12);

    const auto unknown = Circular_Fit_R_UnKnown(X, Y, 10, 20, 5, context);
    ASSERT_TRUE(unknown.hasResult());
    EXPECT_NEAR(unknown->R, 5, 1e-12);
    EXPECT_NEAR(unknown->sigmaR, 0, 1e-12);
    for (double v : unknown->residuals)
        EXPECT_NEAR(v, 0, 1e-12);
}

TEST(CircleFit, UnknownRadiusConvergesToTheGeometricCircleInAnyOrigin)
{
    TestContext context;
    for (const auto& [east, north] : {std::pair{0.0, 0.0}, std::pair{kEast, kNorth}}) {
        SCOPED_TRACE(east);
        const Points p = noisyArc(east, north);
        CircleFitResult_R_UnKnown start;
        start.Xc = east + 101;
        start.Yc = north + 198;
        start.R = 49;
        const auto fit = iterateToFixedPoint(
            [&](const CircleFitResult_R_UnKnown& last) {
                return Circular_Fit_R_UnKnown(p.X, p.Y, last.Xc, last.Yc, last.R, context);
            },
            start);
        const Eigen::Vector3d ref = geometricCircle(p, {east + 101, north + 198, 49});
        // The radial equations differ from the geometric ones only by the squared gap
        // over the radius: millimetres of noise leave well under 1e-5 m.
        EXPECT_NEAR(fit.Xc, ref(0), 1e-5);
        EXPECT_NEAR(fit.Yc, ref(1), 1e-5);
        EXPECT_NEAR(fit.R, ref(2), 1e-5);
        // At the fixed point each residual is (ρ² − R²) / 2ρ from the fitted centre.
        for (std::size_t i = 0; i < p.X.size(); ++i) {
            const double rho = std::hypot(p.X[i] - fit.Xc, p.Y[i] - fit.Yc);
            EXPECT_NEAR(fit.residuals[i], (rho * rho - fit.R * fit.R) / (2 * rho), 1e-7);
        }
        EXPECT_GT(fit.residuals[0], 0);  // the first point lies 4 mm outside
        EXPECT_NEAR(fit.sigma0Squared,
                    std::inner_product(fit.residuals.begin(), fit.residuals.end(), fit.residuals.begin(), 0.0) / 5,
                    1e-15);
        EXPECT_GT(fit.sigmaR, 0);
    }
}

TEST(CircleFit, KnownRadiusConvergesToTheGeometricCentre)
{
    TestContext context;
    const Points p = noisyArc(kEast, kNorth);
    CircleFitResult_R_known start;
    start.Xc = kEast + 98;
    start.Yc = kNorth + 201;
    const auto fit = iterateToFixedPoint(
        [&](const CircleFitResult_R_known& last) {
            return Circular_Fit_R_known(p.X, p.Y, last.Xc, last.Yc, 50, context);
        },
        start);
    const Eigen::Vector3d ref = geometricCircle(p, {kEast + 98, kNorth + 201, 0}, 50);
    EXPECT_NEAR(fit.Xc, ref(0), 1e-5);
    EXPECT_NEAR(fit.Yc, ref(1), 1e-5);
    EXPECT_GT(fit.sigmaXc, 0);
}

TEST(CircleFit, DegenerateInputs)
{
    TestContext context;
    const char* sentence = "Δεν είναι δυνατή η συνόρθωση του κύκλου";
    struct Case {
        const char* what;
        std::function<bool()> emptyOutcome;
        const char* procedure;
    };
    const Case cases[] = {
        {"three points, unknown radius",
         [&] {
             return Circular_Fit_R_UnKnown({13, 6, 7}, {24, 23, 16}, 10, 20, 5, context).isEmpty();
         },
         "Circular_Fit_R_UnKnown"},
        {"two points, known radius",
         [&] {
             return Circular_Fit_R_known({13, 6}, {24, 23}, 10, 20, 5, context).isEmpty();
         },
         "Circular_Fit_R_known"},
        {"point at the centre, known radius",
         [&] {
             return Circular_Fit_R_known({13, 10, 7, 15}, {24, 20, 16, 20}, 10, 20, 5, context).isEmpty();
         },
         "Circular_Fit_R_known"},
        {"point at the centre, unknown radius",
         [&] {
             return Circular_Fit_R_UnKnown({13, 10, 7, 15}, {24, 20, 16, 20}, 10, 20, 5, context).isEmpty();
         },
         "Circular_Fit_R_UnKnown"},
        {"short Y list",
         [&] {
             return Circular_Fit_R_known({13, 6, 7}, {24, 23}, 10, 20, 5, context).isEmpty();
         },
         "Circular_Fit_R_known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages::ScopedAssistant scripted(context.sink);
        EXPECT_TRUE(c.emptyOutcome());
        ASSERT_EQ(scripted.requests().size(), 1u);
        EXPECT_NE(scripted.requests()[0].strLabels.find(sentence), std::string::npos);
        EXPECT_NE(scripted.requests()[0].strLabels.find(std::string("Procedure : ") + c.procedure),
                  std::string::npos);
    }

    // Every point in one place: no solution for centre and radius, and no report.
    messages::ScopedAssistant scripted(context.sink);
    EXPECT_TRUE(Circular_Fit_R_UnKnown({10, 10, 10, 10}, {22, 22, 22, 22}, 10, 20, 2, context).isFitFailure());
    EXPECT_TRUE(scripted.requests().empty());
}

TEST(CircleFit, PointsInLineWithTheApproximateCentreHaveNoSolution)
{
    TestContext context;
    // Points on a slanted line at grid coordinates, the approximate centre on the same
    // line: every radial direction is one, so the centre cannot move across it. The
    // determinant comes out as rounding noise, not 0: with the radius known the centre
    // went hundreds of kilometres away with standard errors of 10⁹, with the radius
    // unknown a negative determinant ended in an error report instead of FitFailure.
    for (double direction : {0.2, 0.7, 1.3}) {
        SCOPED_TRACE(direction);
        const double c = std::cos(direction), s = std::sin(direction);
        List X, Y;
        for (double t : {-30.0, -11.0, 0.0, 17.0, 40.0}) {
            X.push_back(kEast + 123.17 + c * t);
            Y.push_back(kNorth + 456.31 + s * t);
        }
        const double Xc0 = kEast + 123.17 + c * 100, Yc0 = kNorth + 456.31 + s * 100;
        {
            messages::ScopedAssistant scripted(context.sink);
            EXPECT_TRUE(Circular_Fit_R_known(X, Y, Xc0, Yc0, 80, context).isEmpty());
            EXPECT_EQ(scripted.requests().size(), 1u);
        }
        messages::ScopedAssistant scripted(context.sink);
        EXPECT_TRUE(Circular_Fit_R_UnKnown(X, Y, Xc0, Yc0, 80, context).isFitFailure());
        EXPECT_TRUE(scripted.requests().empty());
    }
}

}  // namespace circle_fits_test
