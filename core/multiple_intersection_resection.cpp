/*
 * Improves an approximate position M by least squares from angles measured at known points, angles
 * measured at M, or distances to known points. Each routine checks its lists, linearises the
 * observations around M, sums them into 2×2 normal equations, refuses degenerate geometry, solves
 * for one correction and derives residuals and standard errors from it; nothing is iterated. The
 * public functions wrap these steps in adjustment::guarded, which receives the error sentence and
 * procedure name. Normal equations for angles are kept in radians while misclosures and residuals
 * stay in angle units, so conversions sit at that boundary.
 */
#include "core/multiple_intersection_resection.h"

#include "core/adjustment_guard.h"
#include "core/list_arithmetic.h"
#include "core/angle_misclosure.h"
#include "core/angle_units.h"
#include "core/fundamentals.h"

#include <cmath>

namespace mthΣυνορθώσεις {
namespace {

using adjustment::divide;
using adjustment::Fault;
using adjustment::squareRoot;
using mthΜαθηματικά::Από_Ακτίνια;
using mthΜαθηματικά::Πλήρης_Κύκλος;
using mthΜαθηματικά::Σε_Ακτίνια;

// The normal equations of observations with coefficients (a, b) and misclosure l, all
// of equal weight.
struct NormalEquations {
    double N11 = 0.0, N22 = 0.0, N12 = 0.0, u1 = 0.0, u2 = 0.0;

    void add(double a, double b, double l)
    {
        N11 += a * a;
        N22 += b * b;
        N12 += a * b;
        u1 += a * l;
        u2 += b * l;
    }
    // For one observation this is a²b² − (ab)² = 0: a single row cannot fix two coordinates.
    double determinant() const { return N11 * N22 - N12 * N12; }
    // No usable geometry: the determinant vanishes, exactly or to the rounding of its
    // terms (known points and M on one line).
    bool singular() const { return !(determinant() > 1e-12 * N11 * N22); }
};

struct Step {
    double dX = 0.0, dY = 0.0;
};

Step solve(const NormalEquations& n)
{
    // Cramer's rule. With N11 = 2, N22 = 4, N12 = 1, u1 = 3 and u2 = 5, D is 7 and both
    // corrections are 7 / 7 = 1.
    const double D = n.determinant();
    return {divide(n.u1 * n.N22 - n.N12 * n.u2, D), divide(n.N11 * n.u2 - n.N12 * n.u1, D)};
}

PointRecord knownPoint(const std::vector<double>& X, const std::vector<double>& Y, std::size_t i)
{
    return PointRecord{X[i], Y[i], ""};
}

// Checks the lists: at least `minimumPoints` known points, a Y for every X, as many
// observations as the routine reads, every number finite.
void checkInput(const std::vector<double>& X, const std::vector<double>& Y, const std::vector<double>& observations,
                std::size_t observationsNeeded, std::size_t minimumPoints, const PointRecord& M)
{
    adjustment::require(X.size() >= minimumPoints, adjustment::kDivisionByZero);
    adjustment::require(Y.size() >= X.size() && observations.size() >= observationsNeeded,
                        adjustment::kSubscriptOutOfRange);
    adjustment::requireFiniteAll(X);
    adjustment::requireFiniteAll(observations);
    for (std::size_t i = 0; i < X.size(); ++i)
        adjustment::requireFinite({Y[i]});
    adjustment::requireFinite({M.X, M.Y});
}

// The bearing from one point to another in the angle unit. For coincident points the
// second fundamental problem has shown its message; the step cannot go on.
double bearing(const PointRecord& from, const PointRecord& to, const CoreContext& context)
{
    const auto answer = mthΤοπογραφία::Β_Θεμελιώδες(from, to, mthΤοπογραφία::BearingOnly, context);
    if (!answer.bearing)
        throw Fault(adjustment::kDivisionByZero);
    return *answer.bearing;
}

// An angle difference taken into [0, full circle).
double positiveAngle(double angle, const CoreContext& context)
{
    // One full circle is enough when both bearings lie in [0, full circle). In grads, 10 − 390 =
    // −380 becomes 20.
    return angle < 0.0 ? angle + Πλήρης_Κύκλος(context) : angle;
}

double misclosure(double observed, double computed, const CoreContext& context)
{
    // Two nearly equal directions on either side of zero differ by almost a full circle, as in
    // 399.999 − 0.001 = 399.998 grads, which is why the circle is passed along.
    return adjustment::reduceMisclosure(observed - computed, Πλήρης_Κύκλος(context));
}


// Fills the point, σX and σY from the step; sigma0SquaredMetric is σ0² in the units
// of the normal equations (radians for angles, metres for distances).
void finish(PointFitResult& r, const PointRecord& M, const Step& step, const NormalEquations& n,
            double sigma0SquaredMetric)
{
    r.X = M.X + step.dX;
    r.Y = M.Y + step.dY;
    const double D = n.determinant();
    // N22 / D and N11 / D are the diagonal of the inverse normal matrix, so the X error takes N22
    // and the Y error takes N11.
    r.sigmaX = squareRoot(divide(sigma0SquaredMetric * n.N22, D));
    r.sigmaY = squareRoot(divide(sigma0SquaredMetric * n.N11, D));
    adjustment::requireFinite({r.X, r.Y, r.sigma0Squared, r.sigmaX, r.sigmaY});
    adjustment::requireFiniteAll(r.residuals);
}

// σ0² in the angle unit taken to radians².
double toRadiansSquared(double sigma0Squared, const CoreContext& context)
{
    // A variance scales with the square of the unit: one grad is π/200 ≈ 0.015708 radians, so σ0²
    // = 4 becomes about 0.000987.
    const double perUnit = Σε_Ακτίνια(1.0, context);
    return sigma0Squared * perUnit * perUnit;
}

PointFitResult intersectionStep(const std::vector<double>& X, const std::vector<double>& Y,
                                const std::vector<double>& s, const PointRecord& M, const CoreContext& context)
{
    checkInput(X, Y, s, 2 * X.size(), 2, M);
    const std::size_t n = X.size();
    struct PerPoint {
        double p, q, l0, l1;
    };
    std::vector<PerPoint> points;
    NormalEquations normal;
    for (std::size_t i = 0; i < n; ++i) {
        const PointRecord P = knownPoint(X, Y, i);
        // The known points form a ring: with n = 4, point 0 has 3 as predecessor and point 3 has 0
        // as successor. Adding n before the remainder keeps the unsigned index from wrapping below
        // zero.
        const double tPrev = bearing(P, knownPoint(X, Y, (i + n - 1) % n), context);
        const double tM = bearing(P, M, context);
        const double tNext = bearing(P, knownPoint(X, Y, (i + 1) % n), context);
        const double dXi = M.X - P.X, dYi = M.Y - P.Y;
        const double d2 = dXi * dXi + dYi * dYi;
        // p and q are the derivatives of the first angle, tPrev − tM, with respect to M's X and Y;
        // moving M leaves tPrev and tNext unchanged. l0 and l1 stay in the angle unit.
        PerPoint pp{divide(-dYi, d2), divide(dXi, d2),
                    misclosure(s[2 * i], positiveAngle(tPrev - tM, context), context),
                    misclosure(s[2 * i + 1], positiveAngle(tM - tNext, context), context)};
        // Observation 2i has the coefficients (p, q), 2i + 1 the coefficients (−p, −q):
        // their normal equations add up to twice one, with the misclosures combined.
        const double w = Σε_Ακτίνια(pp.l0 - pp.l1, context);
        normal.N11 += 2.0 * pp.p * pp.p;
        normal.N22 += 2.0 * pp.q * pp.q;
        normal.N12 += 2.0 * pp.p * pp.q;
        normal.u1 += w * pp.p;
        normal.u2 += w * pp.q;
        points.push_back(pp);
    }
    // Known points and M on one line leave D at rounding noise rather than exactly 0;
    // solved, it would move M by kilometres with standard errors of 10¹⁰.
    if (normal.singular())
        throw Fault(adjustment::kDivisionByZero);
    const Step step = solve(normal);

    PointFitResult r;
    for (const auto& pp : points) {
        // The correction changes the first angle by e and the second by −e, so both residuals are
        // observed minus adjusted.
        const double e = Από_Ακτίνια(pp.p * step.dX + pp.q * step.dY, context);
        r.residuals.push_back(pp.l0 - e);
        r.residuals.push_back(pp.l1 + e);
    }
    // 2n observations less two unknowns; n ≥ 2 from checkInput keeps the divisor at 2 or more.
    r.sigma0Squared = mthΜαθηματικά::Άθροισμα_Τετραγώνων(r.residuals) / static_cast<double>(2 * n - 2);
    finish(r, M, step, normal, toRadiansSquared(r.sigma0Squared, context));
    return r;
}

AdjustmentOutcome<PointFitResult> resectionByAnglesStep(const std::vector<double>& X, const std::vector<double>& Y,
                                                        const std::vector<double>& s, const PointRecord& M,
                                                        const CoreContext& context)
{
    // The empty case is handled before subtracting, because 0 − 1 would wrap to a huge unsigned
    // count.
    checkInput(X, Y, s, X.empty() ? 0 : X.size() - 1, 2, M);
    const std::size_t n = X.size();
    std::vector<double> t(n), D2(n);
    for (std::size_t k = 0; k < n; ++k) {
        t[k] = bearing(M, knownPoint(X, Y, k), context);
        D2[k] = (M.X - X[k]) * (M.X - X[k]) + (M.Y - Y[k]) * (M.Y - Y[k]);
    }
    struct Row {
        double a, b, l;
    };
    std::vector<Row> rows;
    NormalEquations normal;
    // Angle d runs from point d to point d + 1, so n points give n − 1 rows; no angle closes the
    // ring from last to first.
    for (std::size_t d = 0; d + 1 < n; ++d) {
        const Row row{divide(M.Y - Y[d + 1], D2[d + 1]) + divide(Y[d] - M.Y, D2[d]),
                      divide(X[d + 1] - M.X, D2[d + 1]) - divide(X[d] - M.X, D2[d]),
                      misclosure(s[d], positiveAngle(t[d + 1] - t[d], context), context)};
        normal.add(row.a, row.b, Σε_Ακτίνια(row.l, context));
        rows.push_back(row);
    }
    // Checked before the redundancy test, so two known points, with their single row, end as
    // FitFailure and not as a fault.
    if (normal.singular())
        return FitFailure{};
    const Step step = solve(normal);

    PointFitResult r;
    double squares = 0.0;
    for (const auto& row : rows) {
        const double residual = row.l - Από_Ακτίνια(row.a * step.dX + row.b * step.dY, context);
        squares += residual * residual;
        r.residuals.push_back(-100.0 * residual);  // adjusted minus observed, hundredths
    }
    // n − 1 angles less two unknowns leave n − 3 redundant ones: five points give 2, three give 0
    // and no σ0².
    adjustment::require(n > 3, adjustment::kDivisionByZero);
    r.sigma0Squared = squares / static_cast<double>(n - 3);
    finish(r, M, step, normal, toRadiansSquared(r.sigma0Squared, context));
    return r;
}

AdjustmentOutcome<PointFitResult> resectionByDistancesStep(const std::vector<double>& X,
                                                           const std::vector<double>& Y,
                                                           const std::vector<double>& s, const PointRecord& M)
{
    checkInput(X, Y, s, X.size(), 1, M);
    const std::size_t n = X.size();
    struct Row {
        double d, alpha, beta;
    };
    std::vector<Row> rows;
    NormalEquations normal;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = std::sqrt((M.X - X[i]) * (M.X - X[i]) + (M.Y - Y[i]) * (M.Y - Y[i]));
        // α and β are the components of the unit vector from M towards the known point; moving M
        // along it shortens the distance, hence the negative signs below.
        const Row row{d, divide(X[i] - M.X, d), divide(Y[i] - M.Y, d)};
        // The coefficients of observation i are (−α, −β).
        normal.add(-row.alpha, -row.beta, s[i] - d);
        rows.push_back(row);
    }
    if (normal.singular())
        return FitFailure{};
    const Step step = solve(normal);

    PointFitResult r;
    for (std::size_t i = 0; i < n; ++i)
        r.residuals.push_back(rows[i].d - (rows[i].alpha * step.dX + rows[i].beta * step.dY) - s[i]);
    // Two distances can be solved for M but leave no redundancy, so at least three points are
    // needed for σ0².
    adjustment::require(n > 2, adjustment::kDivisionByZero);
    r.sigma0Squared = mthΜαθηματικά::Άθροισμα_Τετραγώνων(r.residuals) / static_cast<double>(n - 2);
    // Distances are already metric, so σ0² goes in without the radian conversion.
    finish(r, M, step, normal, r.sigma0Squared);
    return r;
}

}  // namespace

AdjustmentOutcome<PointFitResult> Εμπροσθοτομία_Γωνίες(const std::vector<double>& knownX,
                                                       const std::vector<double>& knownY,
                                                       const std::vector<double>& angles,
                                                       const PointRecord& approximate, const CoreContext& context)
{
    return adjustment::guarded<PointFitResult>(
        "Δεν είναι δυνατή η συνόρθωση της γωνιακής εμπροσθοτομίας", "Εμπροσθοτομία_Γωνίες", [&] {
            // intersectionStep returns the bare result and signals singular geometry by throwing,
            // so its result is wrapped here; the resection steps return an outcome that may
            // already be a FitFailure.
            return AdjustmentOutcome<PointFitResult>(intersectionStep(knownX, knownY, angles, approximate, context));
        }, context);
}

AdjustmentOutcome<PointFitResult> Οπισθοτομία_Γωνίες(const std::vector<double>& knownX,
                                                     const std::vector<double>& knownY,
                                                     const std::vector<double>& angles,
                                                     const PointRecord& approximate, const CoreContext& context)
{
    return adjustment::guarded<PointFitResult>(
        "Δεν είναι δυνατή η συνόρθωση της γωνιακή οπισθοτομίας", "Οπισθοτομία_Γωνίες",
        [&] { return resectionByAnglesStep(knownX, knownY, angles, approximate, context); }, context);
}

AdjustmentOutcome<PointFitResult> Οπισθοτομία_Πλευρές(const std::vector<double>& knownX,
                                                      const std::vector<double>& knownY,
                                                      const std::vector<double>& distances,
                                                      const PointRecord& approximate, const CoreContext& context)
{
    // No context reaches the step itself, as distances need no angle unit; guarded still takes it.
    return adjustment::guarded<PointFitResult>(
        "Δεν είναι δυνατή η συνόρθωση της πλευρικής οπισθοτομίας", "Οπισθοτομία_Πλευρές",
        [&] { return resectionByDistancesStep(knownX, knownY, distances, approximate); }, context);
}

}  // namespace mthΣυνορθώσεις
