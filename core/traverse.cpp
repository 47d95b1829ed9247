/*
 * Adjusts a traverse from B to C, oriented by A and D, by least squares with condition equations,
 * in grads. adjust carries the bearings and approximate stations forward from B, forms three
 * misclosures (closing bearing, X and Y at C), solves for three correlates and turns them into
 * corrections of the angles and sides, from which the new stations are computed again. The public
 * function runs it inside guarded, which is given the sentence and procedure name for the report
 * of a fault. Coincident known points give an empty outcome instead, their message having been
 * shown by the bearing step.
 */
#include "core/traverse.h"

#include "core/adjustment_guard.h"
#include "core/angle_misclosure.h"
#include "core/angle_units.h"
#include "core/fundamentals.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace mthΣυνορθώσεις {
namespace {

using adjustment::divide;
using mthΤοπογραφία::Μεταφορά_Γωνίας;

const std::string kSentence = "Δεν είναι δυνατή η ζαρμέτη της όδευσης";
const std::string kProcedure = "Ζαρμέτη_Όδευσης";
constexpr double kRho = std::numbers::pi / 200.0;  // radians per grad

// The bearing from one point to another in grads, or none for coincident points
// (the second fundamental problem has then shown its message).
std::optional<double> bearingInGrads(const PointRecord& from, const PointRecord& to, const CoreContext& context)
{
    const auto answer = mthΤοπογραφία::Β_Θεμελιώδες(from, to, mthΤοπογραφία::BearingOnly, context);
    if (!answer.bearing)
        return std::nullopt;
    // The answer is in the user's angle unit, so it goes through radians to grads; a full circle
    // of 400 is then returned as 0.
    const double grads = mthΜαθηματικά::Σε_Ακτίνια(*answer.bearing, context) / kRho;
    return grads >= 400.0 ? grads - 400.0 : grads;
}

// The bearing carried through one angle: t + β + 200, in [0, 400).
double carried(double t, double angle)
{
    return Μεταφορά_Γωνίας(t, std::vector<double>{angle});
}

PointRecord along(const PointRecord& from, double bearing, double length)
{
    return PointRecord{from.X + length * std::sin(bearing * kRho), from.Y + length * std::cos(bearing * kRho), ""};
}

// The symmetric normal matrix of the three conditions and its solution by Cramer's rule.
struct Correlates {
    // k1 belongs to the bearing condition, k2 to the one in X and k3 to the one in Y.
    double k1 = 0.0, k2 = 0.0, k3 = 0.0;
};

Correlates solveCorrelates(double N11, double N12, double N13, double N22, double N23, double N33, double wb,
                           double wx, double wy)
{
    // D is the determinant and c11 … c33 are the cofactors, of which symmetry leaves six. For N =
    // diag(2, 4, 5) and wb = 0.1, D = 40, c11 = 20 and k1 = 2 / 40 = 0.05.
    const double D = N11 * N22 * N33 + 2.0 * N12 * N13 * N23 - N11 * N23 * N23 - N22 * N13 * N13 - N33 * N12 * N12;
    const double c11 = N22 * N33 - N23 * N23, c12 = N13 * N23 - N12 * N33, c13 = N12 * N23 - N13 * N22;
    const double c22 = N11 * N33 - N13 * N13, c23 = N12 * N13 - N11 * N23, c33 = N11 * N22 - N12 * N12;
    return {divide(c11 * wb + c12 * wx + c13 * wy, D), divide(c12 * wb + c22 * wx + c23 * wy, D),
            divide(c13 * wb + c23 * wx + c33 * wy, D)};
}

AdjustmentOutcome<TraverseResult> adjust(const std::array<PointRecord, 4>& known, const std::vector<double>& angles,
                                         const std::vector<double>& sides, const CoreContext& context)
{
    const auto& [A, B, C, D] = known;
    // This must precede the subtraction: the size is unsigned, and a single angle would make n
    // wrap round to a huge value.
    adjustment::require(angles.size() >= 2, adjustment::kSubscriptOutOfRange);
    const std::size_t n = angles.size() - 2;
    adjustment::require(sides.size() >= n + 1, adjustment::kSubscriptOutOfRange);
    for (const auto& p : known)
        adjustment::requireFinite({p.X, p.Y});
    adjustment::requireFiniteAll(angles);
    // Sides beyond the first n + 1 are not used, so they are not checked either.
    for (std::size_t j = 0; j <= n; ++j)
        adjustment::requireFinite({sides[j]});

    const auto tAB = bearingInGrads(A, B, context);
    if (!tAB)
        return {};
    const auto tCD = bearingInGrads(C, D, context);
    if (!tCD)
        return {};

    // Bearings of the sides with the measured angles, and the approximate stations.
    std::vector<double> t(n + 1);
    std::vector<PointRecord> P(n + 1);
    P[0] = B;
    double bearing = *tAB;
    for (std::size_t i = 0; i <= n; ++i) {
        bearing = carried(bearing, angles[i]);
        t[i] = bearing;
        if (i < n)
            P[i + 1] = along(P[i], t[i], sides[i]);
    }
    const double closing = carried(t[n], angles[n + 1]);
    // Takes the difference the short way round the circle: 399.9995 − 0.0010 = 399.9985 becomes
    // −0.0015.
    const double wb = adjustment::reduceMisclosure(*tCD - closing, 400.0);
    const PointRecord endComputed = along(P[n], t[n], sides[n]);
    const double wx = C.X - endComputed.X, wy = C.Y - endComputed.Y;

    // Condition coefficients: angle i (1, ΔYi, −ΔXi), side j (0, sin tj, cos tj).
    std::vector<double> dX(n + 1), dY(n + 1);
    double N12 = 0, N13 = 0, N22 = 0, N33 = 0, N23 = 0;
    for (std::size_t i = 0; i <= n; ++i) {
        // Turning angle i by dβ swings the computed end about P[i] by (ΔY·dβ, −ΔX·dβ); kRho is
        // included because dβ is in grads.
        dX[i] = (C.X - P[i].X) * kRho;
        dY[i] = (C.Y - P[i].Y) * kRho;
        const double s = std::sin(t[i] * kRho), c = std::cos(t[i] * kRho);
        N12 += dY[i];
        N13 -= dX[i];
        N22 += dY[i] * dY[i] + s * s;
        N33 += dX[i] * dX[i] + c * c;
        N23 += s * c - dX[i] * dY[i];
    }
    // Each of the n + 2 angles enters the bearing condition with coefficient 1, and the sides do
    // not enter it.
    const double N11 = static_cast<double>(n + 2);
    const Correlates k = solveCorrelates(N11, N12, N13, N22, N23, N33, wb, wx, wy);

    TraverseResult result;
    for (std::size_t i = 0; i <= n; ++i)
        result.angleCorrections.push_back(k.k1 + dY[i] * k.k2 - dX[i] * k.k3);
    result.angleCorrections.push_back(k.k1);  // the angle at C enters only the bearing condition
    for (std::size_t j = 0; j <= n; ++j)
        result.sideCorrections.push_back(std::sin(t[j] * kRho) * k.k2 + std::cos(t[j] * kRho) * k.k3);
    result.angularMisclosure = wb;
    result.linearMisclosure = std::sqrt(wx * wx + wy * wy);

    std::vector<PointRecord> points{A, B};
    bearing = *tAB;
    for (std::size_t j = 0; j < n; ++j) {
        // The stations are carried again from tAB with corrected values, replacing the approximate
        // P. The loop ends at the last new station, and C and D are appended as given, not as
        // computed.
        bearing = carried(bearing, angles[j] + result.angleCorrections[j]);
        points.push_back(along(points.back(), bearing, sides[j] + result.sideCorrections[j]));
    }
    points.push_back(C);
    points.push_back(D);

    // Finite input can still lead to a non-finite result, so the results are checked before they
    // are handed over.
    adjustment::requireFiniteAll(result.angleCorrections);
    adjustment::requireFiniteAll(result.sideCorrections);
    adjustment::requireFinite({result.angularMisclosure, result.linearMisclosure});
    for (const auto& p : points)
        adjustment::requireFinite({p.X, p.Y});
    result.TraversePoints = std::move(points);
    return result;
}

}  // namespace

AdjustmentOutcome<TraverseResult> Ζαρμέτη_Όδευσης(const std::array<PointRecord, 4>& KnownPoints,
                                                  const std::vector<double>& Angles,
                                                  const std::vector<double>& Sides, const CoreContext& context)
{
    return adjustment::guarded<TraverseResult>(
        kSentence, kProcedure, [&] { return adjust(KnownPoints, Angles, Sides, context); }, context);
}

}  // namespace mthΣυνορθώσεις
