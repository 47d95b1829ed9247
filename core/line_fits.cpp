#include "core/line_fits.h"

#include "core/adjustment_guard.h"
#include "core/list_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace mthΣυνορθώσεις {
namespace {

using adjustment::divide;
using adjustment::Fault;
using adjustment::squareRoot;

const std::string kLineSentence = "Δεν είναι δυνατή η συνόρθωση της ευθείας";
const std::string kParallelSentence = "Δεν είναι δυνατή η συνόρθωση των παράλληλων ευθειών";
const std::string kPerpendicularSentence = "Δεν είναι δυνατή η συνόρθωση των κάθετων ευθειών";

// A set of points reduced to an origin (x0, y0): x[i] = X[i] − x0, y[i] = Y[i] − y0,
// with the count, the means of the reduced coordinates and the centred moments.
struct ReducedSet {
    std::size_t n = 0;
    double x0 = 0.0, y0 = 0.0;  // the origin the set is reduced to
    std::vector<double> x, y;
    double xMean = 0.0, yMean = 0.0;  // of the reduced coordinates
    double Sxx = 0.0, Sxy = 0.0;      // Σ(x − x̄)², Σ(x − x̄)(y − ȳ)
    bool allXEqual = true;
};

// Checks a point list: Y at least as long as X, every coordinate used finite.
void checkPoints(const std::vector<double>& X, const std::vector<double>& Y)
{
    adjustment::require(Y.size() >= X.size(), adjustment::kSubscriptOutOfRange);
    adjustment::requireFiniteAll(X);
    for (std::size_t i = 0; i < X.size(); ++i)
        adjustment::requireFinite({Y[i]});
}

double mean(const std::vector<double>& values, std::size_t n)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += values[i];
    return divide(sum, static_cast<double>(n));
}

ReducedSet reduce(const std::vector<double>& X, const std::vector<double>& Y, double x0, double y0)
{
    ReducedSet s;
    s.n = X.size();
    s.x0 = x0;
    s.y0 = y0;
    for (std::size_t i = 0; i < s.n; ++i) {
        s.x.push_back(X[i] - x0);
        s.y.push_back(Y[i] - y0);
        s.allXEqual = s.allXEqual && X[i] == X[0];
    }
    s.xMean = mean(s.x, s.n);
    s.yMean = mean(s.y, s.n);
    for (std::size_t i = 0; i < s.n; ++i) {
        const double dx = s.x[i] - s.xMean;
        s.Sxx += dx * dx;
        s.Sxy += dx * (s.y[i] - s.yMean);
    }
    return s;
}

// A set reduced to its own centroid.
ReducedSet reduceToCentroid(const std::vector<double>& X, const std::vector<double>& Y)
{
    checkPoints(X, Y);
    return reduce(X, Y, mean(X, X.size()), mean(Y, X.size()));
}

// |y − (a·x + b)| / divisor for every point of a reduced set.
std::vector<double> distancesFromLine(const ReducedSet& s, double a, double b, double divisor)
{
    std::vector<double> d;
    d.reserve(s.n);
    for (std::size_t i = 0; i < s.n; ++i)
        d.push_back(divide(std::abs(s.y[i] - (a * s.x[i] + b)), divisor));
    return d;
}


// The redundancy as a divisor: none left is a division by zero.
double redundancy(std::size_t observations, std::size_t unknowns)
{
    adjustment::require(observations > unknowns, adjustment::kDivisionByZero);
    return static_cast<double>(observations - unknowns);
}

// Σ of the squared distances of both sets from their lines.
double squaredDistances(const LinePairFitResult& r)
{
    return mthΜαθηματικά::Άθροισμα_Τετραγώνων(r.distances1) + mthΜαθηματικά::Άθροισμα_Τετραγώνων(r.distances2);
}

void requireFiniteResult(const LinePairFitResult& r)
{
    adjustment::requireFinite({r.a1, r.b1, r.a2, r.b2, r.sigma0Squared, r.sigmaA, r.sigmaB1, r.sigmaB2});
    adjustment::requireFiniteAll(r.distances1);
    adjustment::requireFiniteAll(r.distances2);
}

AdjustmentOutcome<LineFitResult> fitLine(const std::vector<double>& X, const std::vector<double>& Y)
{
    const ReducedSet s = reduceToCentroid(X, Y);
    if (s.allXEqual)
        return FitFailure{};
    const double x0 = s.x0, y0 = s.y0;
    LineFitResult r;
    r.a = divide(s.Sxy, s.Sxx);
    const double bReduced = s.yMean - r.a * s.xMean;
    r.b = bReduced - r.a * x0 + y0;
    const double onePlusA2 = 1.0 + r.a * r.a;
    double squares = 0.0;
    for (std::size_t i = 0; i < s.n; ++i) {
        const double e = s.y[i] - (r.a * s.x[i] + bReduced);  // deviation along y
        r.vx.push_back(-r.a * e / onePlusA2);
        r.vy.push_back(e / onePlusA2);
        squares += r.vx.back() * r.vx.back() + r.vy.back() * r.vy.back();
    }
    r.sigma0Squared = divide(squares, redundancy(s.n, 2));
    // Standard errors of ordinary least squares in y: its variance of unit weight is
    // (1 + a²)·σ0², since a deviation along y is √(1 + a²) times the perpendicular one.
    const double s2 = onePlusA2 * r.sigma0Squared;
    const double xMean = s.xMean + x0;
    r.sigmaA = squareRoot(divide(s2, s.Sxx));
    r.sigmaB = squareRoot(s2 * (1.0 / static_cast<double>(s.n) + divide(xMean * xMean, s.Sxx)));
    adjustment::requireFinite({r.a, r.b, r.sigma0Squared, r.sigmaA, r.sigmaB});
    return r;
}

LinePairFitResult fitParallel(const std::vector<double>& X1, const std::vector<double>& Y1,
                              const std::vector<double>& X2, const std::vector<double>& Y2)
{
    const ReducedSet s1 = reduceToCentroid(X1, Y1), s2 = reduceToCentroid(X2, Y2);
    const double x01 = s1.x0, y01 = s1.y0, x02 = s2.x0, y02 = s2.y0;
    // The pooled moments: a vertical pair of lines leaves no slope to fit.
    const double Sxx = (s1.allXEqual && s2.allXEqual) ? 0.0 : s1.Sxx + s2.Sxx;
    LinePairFitResult r;
    r.a1 = r.a2 = divide(s1.Sxy + s2.Sxy, Sxx);
    // Each line passes through its set's centroid.
    r.b1 = y01 + s1.yMean - r.a1 * (x01 + s1.xMean);
    r.b2 = y02 + s2.yMean - r.a1 * (x02 + s2.xMean);
    const double norm = std::sqrt(r.a1 * r.a1 + 1.0);
    r.distances1 = distancesFromLine(s1, r.a1, s1.yMean - r.a1 * s1.xMean, norm);
    r.distances2 = distancesFromLine(s2, r.a1, s2.yMean - r.a1 * s2.xMean, norm);
    r.sigma0Squared =
        divide(squaredDistances(r), redundancy(s1.n + s2.n, 3));
    // Inverse of the normal equations of (a, b1, b2), in centred sums.
    const double s2u = (r.a1 * r.a1 + 1.0) * r.sigma0Squared;
    const double xm1 = x01 + s1.xMean, xm2 = x02 + s2.xMean;
    r.sigmaA = squareRoot(divide(s2u, Sxx));
    r.sigmaB1 = squareRoot(s2u * (1.0 / static_cast<double>(s1.n) + divide(xm1 * xm1, Sxx)));
    r.sigmaB2 = squareRoot(s2u * (1.0 / static_cast<double>(s2.n) + divide(xm2 * xm2, Sxx)));
    requireFiniteResult(r);
    return r;
}

AdjustmentOutcome<LinePairFitResult> fitParallelAtDistance(const std::vector<double>& X1,
                                                           const std::vector<double>& Y1,
                                                           const std::vector<double>& X2,
                                                           const std::vector<double>& Y2, double a0, double b0,
                                                           double d)
{
    checkPoints(X1, Y1);
    checkPoints(X2, Y2);
    adjustment::requireFinite({a0, b0, d});
    const std::size_t n1 = X1.size(), n2 = X2.size(), n = n1 + n2;
    adjustment::require(n > 0, adjustment::kDivisionByZero);
    // One origin for both sets, the centroid of all points; the step is the same in
    // any origin once the intercept is carried over: b' = b + a·x0 − y0.
    double sumX = 0.0, sumY = 0.0;
    for (std::size_t i = 0; i < n1; ++i) {
        sumX += X1[i];
        sumY += Y1[i];
    }
    for (std::size_t i = 0; i < n2; ++i) {
        sumX += X2[i];
        sumY += Y2[i];
    }
    const double x0 = sumX / static_cast<double>(n), y0 = sumY / static_cast<double>(n);
    const ReducedSet s1 = reduce(X1, Y1, x0, y0), s2 = reduce(X2, Y2, x0, y0);
    const double b0r = b0 + a0 * x0 - y0;

    const double r0 = std::sqrt(a0 * a0 + 1.0);
    const double c = d * a0 / r0;  // derivative of d·√(a² + 1) at a0
    double Sx1 = 0, Sx2 = 0, Sy1 = 0, Sy2 = 0, Sx1x1 = 0, Sx2x2 = 0, Sx1y1 = 0, Sx2y2 = 0, Sx2c = 0;
    for (std::size_t i = 0; i < n1; ++i) {
        const double x = s1.x[i], y = s1.y[i];
        Sx1 += x;
        Sy1 += y;
        Sx1x1 += x * x;
        Sx1y1 += x * y;
    }
    for (std::size_t i = 0; i < n2; ++i) {
        const double x = s2.x[i], y = s2.y[i];
        Sx2 += x;
        Sy2 += y;
        Sx2x2 += x * x;
        Sx2y2 += x * y;
        Sx2c += (x + c) * (x + c);
    }
    const double dn2 = static_cast<double>(n2), dn = static_cast<double>(n);
    const double N11 = Sx1x1 + Sx2c, N12 = Sx1 + Sx2 + dn2 * c, N22 = dn;
    const double det = N22 * N11 - N12 * N12;
    // det is n·Σ(z − z̄)² over the abscissae z of the model; at rounding level of its
    // terms it is a singular system, not a solution.
    if (!(std::abs(det) > 1e-12 * N22 * N11))
        return FitFailure{};

    const double g1 = N12 * b0r + (Sx1x1 + Sx2x2 + c * Sx2) * a0 + (Sx2 + dn2 * c) * d * r0 - Sx1y1 - Sx2y2 - c * Sy2;
    const double g2 = dn * b0r + (Sx1 + Sx2) * a0 + dn2 * d * r0 - Sy1 - Sy2;
    const double a = a0 + (N12 * g2 - N22 * g1) / det;
    const double br = b0r + (N12 * g1 - N11 * g2) / det;

    LinePairFitResult r;
    r.a1 = r.a2 = a;
    r.b1 = br - a * x0 + y0;
    r.b2 = r.b1 + d * std::sqrt(a * a + 1.0);
    r.distances1 = distancesFromLine(s1, a, br, r0);
    r.distances2 = distancesFromLine(s2, a, br + (a * a0 + 1.0) * d / r0, r0);
    r.sigma0Squared = divide(squaredDistances(r), redundancy(n, 2));
    const double K = (a0 * a0 + 1.0) * r.sigma0Squared / det;
    r.sigmaA = squareRoot(dn * K);
    // The intercept's cofactor in the caller's origin: N11 of the unreduced abscissae.
    r.sigmaB1 = squareRoot((N11 + 2.0 * x0 * N12 + x0 * x0 * dn) * K);
    r.sigmaB2 = 0.0;
    requireFiniteResult(r);
    return r;
}

LinePairFitResult fitPerpendicular(const std::vector<double>& X1, const std::vector<double>& Y1,
                                   const std::vector<double>& X2, const std::vector<double>& Y2, double a0)
{
    const ReducedSet s1 = reduceToCentroid(X1, Y1), s2 = reduceToCentroid(X2, Y2);
    adjustment::requireFinite({a0});
    adjustment::require(a0 != 0.0, adjustment::kDivisionByZero);
    const double x01 = s1.x0, y01 = s1.y0, x02 = s2.x0, y02 = s2.y0;
    const double a02 = a0 * a0;
    // Set 1 along y from line 1, set 2 along y from line 2 with its slope −1/a
    // linearised at a0 and weighted by a0² (deviations along x when a = a0).
    const double a = divide(a02 * (s1.Sxy + s2.Sxy) + 2.0 * a0 * s2.Sxx, a02 * s1.Sxx + s2.Sxx);
    LinePairFitResult r;
    r.a1 = a;
    r.a2 = divide(-1.0, a);
    r.b1 = y01 + s1.yMean - a * (x01 + s1.xMean);
    r.b2 = y02 + s2.yMean - r.a2 * (x02 + s2.xMean);
    r.distances1 = distancesFromLine(s1, a, s1.yMean - a * s1.xMean, std::sqrt(1.0 + a02));
    const double slope2 = -(2.0 * a0 - a) / a02;  // −1/a linearised at a0
    r.distances2 = distancesFromLine(s2, slope2, s2.yMean - slope2 * s2.xMean, std::sqrt(1.0 + 1.0 / a02));
    r.sigma0Squared =
        divide(squaredDistances(r), redundancy(s1.n + s2.n, 3));
    const double unit = (a02 + 1.0) * r.sigma0Squared;
    const double sigmaA2 = divide(a02 * unit, a02 * s1.Sxx + s2.Sxx);
    r.sigmaA = squareRoot(sigmaA2);
    // Each intercept from its line's position at its set's centroid (uncorrelated with
    // the slope) carried along the slope to the axis: line 1's centroid error is along
    // y, line 2's along x, which is 1/|a0| times as much along y, and line 2's slope
    // −1/a has the error σa/a0².
    const double xm1 = x01 + s1.xMean, xm2 = x02 + s2.xMean;
    const double centroid1 = unit / static_cast<double>(s1.n), centroid2 = unit / static_cast<double>(s2.n);
    r.sigmaB1 = squareRoot(centroid1 + xm1 * xm1 * sigmaA2);
    r.sigmaB2 = squareRoot(divide(centroid2, a02) + divide(xm2 * xm2 * sigmaA2, a02 * a02));
    requireFiniteResult(r);
    return r;
}

LinePairFitResult turnBack(const LinePairFitResult& turned, const TurnedAxes& axes, const std::vector<double>& X1,
                           const std::vector<double>& Y1, const std::vector<double>& X2,
                           const std::vector<double>& Y2)
{
    checkPoints(X1, Y1);
    checkPoints(X2, Y2);
    adjustment::requireFinite({turned.a1, turned.sigma0Squared, turned.sigmaA, axes.Angle});
    const double c = std::cos(axes.Angle), s = std::sin(axes.Angle);
    const double a = turned.a1;
    // Line 1's direction (1, a) in the turned axes, turned back.
    LinePairFitResult r;
    r.a1 = divide(s + a * c, c - a * s);
    r.a2 = -r.a1;
    // Each line passes through its set's centroid, which the turn leaves in place.
    const double x1 = mean(X1, X1.size()), y1 = mean(Y1, X1.size());
    const double x2 = mean(X2, X2.size()), y2 = mean(Y2, X2.size());
    r.b1 = y1 - r.a1 * x1;
    r.b2 = x2 - r.a2 * y2;
    r.sigma0Squared = turned.sigma0Squared;
    // The slope's angle has the same error in both axes.
    const double onePlusA2 = 1.0 + r.a1 * r.a1;
    r.sigmaA = turned.sigmaA * onePlusA2 / (1.0 + a * a);
    // A line's perpendicular error at its centroid is σ0/√n; along the axis of its form
    // it is √(1 + a²) times that, and the slope carries it to the axis.
    const double sA2 = r.sigmaA * r.sigmaA;
    r.sigmaB1 = squareRoot(divide(turned.sigma0Squared * onePlusA2, static_cast<double>(X1.size())) + x1 * x1 * sA2);
    r.sigmaB2 = squareRoot(divide(turned.sigma0Squared * onePlusA2, static_cast<double>(X2.size())) + y2 * y2 * sA2);
    r.distances1 = turned.distances1;
    r.distances2 = turned.distances2;
    requireFiniteResult(r);
    return r;
}

}  // namespace

PointLists Turn_Points(const TurnedAxes& axes, const std::vector<double>& X, const std::vector<double>& Y)
{
    const double c = std::cos(axes.Angle), s = std::sin(axes.Angle);
    PointLists turned;
    const std::size_t n = std::min(X.size(), Y.size());
    turned.X.reserve(n);
    turned.Y.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = X[i] - axes.OriginX, dy = Y[i] - axes.OriginY;
        turned.X.push_back(dx * c + dy * s);
        turned.Y.push_back(-dx * s + dy * c);
    }
    return turned;
}

double Turn_Slope(const TurnedAxes& axes, double slope)
{
    const double c = std::cos(axes.Angle), s = std::sin(axes.Angle);
    // The direction (1, a) turned the other way.
    return (slope * c - s) / (c + slope * s);
}

AdjustmentOutcome<LinePairFitResult> Turn_Back_Perpendicular(const LinePairFitResult& turned, const TurnedAxes& axes,
                                                             const std::vector<double>& X1,
                                                             const std::vector<double>& Y1,
                                                             const std::vector<double>& X2,
                                                             const std::vector<double>& Y2, const CoreContext& context)
{
    return adjustment::guarded<LinePairFitResult>(kPerpendicularSentence, "Turn_Back_Perpendicular", [&] {
        return AdjustmentOutcome<LinePairFitResult>(turnBack(turned, axes, X1, Y1, X2, Y2));
    }, context);
}

AdjustmentOutcome<LineFitResult> Linear_Fit(const std::vector<double>& X, const std::vector<double>& Y,
                                            const CoreContext& context)
{
    return adjustment::guarded<LineFitResult>(kLineSentence, "Linear_Fit", [&] { return fitLine(X, Y); }, context);
}

AdjustmentOutcome<LinePairFitResult> Parallel_Fit(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                  const std::vector<double>& X2, const std::vector<double>& Y2,
                                                  const CoreContext& context)
{
    return adjustment::guarded<LinePairFitResult>(kParallelSentence, "Parallel_Fit", [&] {
        return AdjustmentOutcome<LinePairFitResult>(fitParallel(X1, Y1, X2, Y2));
    }, context);
}

AdjustmentOutcome<LinePairFitResult> Parallel_Fit_Distance(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                           const std::vector<double>& X2, const std::vector<double>& Y2,
                                                           double ApproxSlope, double ApproxIntercept, double Distance,
                                                           const CoreContext& context)
{
    return adjustment::guarded<LinePairFitResult>(kParallelSentence, "Parallel_Fit_Distance", [&] {
        return fitParallelAtDistance(X1, Y1, X2, Y2, ApproxSlope, ApproxIntercept, Distance);
    }, context);
}

AdjustmentOutcome<LinePairFitResult> Perpendicular_Fit(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                       const std::vector<double>& X2, const std::vector<double>& Y2,
                                                       double ApproxSlope, const CoreContext& context)
{
    return adjustment::guarded<LinePairFitResult>(kPerpendicularSentence, "Perpendicular_Fit", [&] {
        return AdjustmentOutcome<LinePairFitResult>(fitPerpendicular(X1, Y1, X2, Y2, ApproxSlope));
    }, context);
}

}  // namespace mthΣυνορθώσεις
