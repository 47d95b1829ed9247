#include "core/circle_fits.h"

#include "core/adjustment_guard.h"

#include <cmath>

namespace mthΣυνορθώσεις {
namespace {

using adjustment::divide;
using adjustment::squareRoot;

const std::string kSentence = "Δεν είναι δυνατή η συνόρθωση του κύκλου";

// A point relative to the approximate centre: u, w and ρ² = u² + w².
struct Offset {
    double u = 0.0, w = 0.0, rho2 = 0.0;
};

std::vector<Offset> offsetsFrom(const std::vector<double>& X, const std::vector<double>& Y, double Xc0, double Yc0)
{
    adjustment::require(Y.size() >= X.size(), adjustment::kSubscriptOutOfRange);
    adjustment::requireFinite({Xc0, Yc0});
    std::vector<Offset> offsets;
    offsets.reserve(X.size());
    for (std::size_t i = 0; i < X.size(); ++i) {
        adjustment::requireFinite({X[i], Y[i]});
        Offset o{X[i] - Xc0, Y[i] - Yc0, 0.0};
        o.rho2 = o.u * o.u + o.w * o.w;
        // A point at the approximate centre has no radial direction.
        adjustment::require(o.rho2 > 0.0, adjustment::kDivisionByZero);
        offsets.push_back(o);
    }
    return offsets;
}

// Every point seen from the approximate centre in one direction leaves the
// determinant at rounding noise rather than at 0; solved, the centre would move by
// hundreds of kilometres. A determinant that is a vanishing part of the product of
// its diagonal (its bound for a normal matrix) counts as 0.
bool singular(double det, double diagonalProduct)
{
    return !(det > 1e-12 * diagonalProduct);
}

double redundancy(std::size_t points, std::size_t unknowns)
{
    adjustment::require(points > unknowns, adjustment::kDivisionByZero);
    return static_cast<double>(points - unknowns);
}

CircleFitResult_R_known fitKnownRadius(const std::vector<double>& X, const std::vector<double>& Y, double Xc0,
                                       double Yc0, double R)
{
    adjustment::requireFinite({R});
    const auto offsets = offsetsFrom(X, Y, Xc0, Yc0);
    double Suu = 0, Sww = 0, Suw = 0, Sul = 0, Swl = 0;
    for (const auto& o : offsets) {
        const double l = o.rho2 - R * R;
        Suu += o.u * o.u / o.rho2;
        Sww += o.w * o.w / o.rho2;
        Suw += o.u * o.w / o.rho2;
        Sul += o.u * l / o.rho2;
        Swl += o.w * l / o.rho2;
    }
    const double det = Suu * Sww - Suw * Suw;
    adjustment::require(!singular(det, Suu * Sww), adjustment::kDivisionByZero);
    const double dX = divide(Sww * Sul - Suw * Swl, 2.0 * det);
    const double dY = divide(Suu * Swl - Suw * Sul, 2.0 * det);

    CircleFitResult_R_known r;
    r.Xc = Xc0 + dX;
    r.Yc = Yc0 + dY;
    double squares = 0.0;
    for (const auto& o : offsets) {
        const double rho = std::sqrt(o.rho2);
        r.residuals.push_back((o.rho2 - 2.0 * o.u * dX - 2.0 * o.w * dY - R * R) / (2.0 * rho));
        squares += r.residuals.back() * r.residuals.back();
    }
    r.sigma0Squared = divide(squares, redundancy(offsets.size(), 2));
    r.sigmaXc = squareRoot(divide(Sww * r.sigma0Squared, det));
    r.sigmaYc = squareRoot(divide(Suu * r.sigma0Squared, det));
    adjustment::requireFinite({r.Xc, r.Yc});
    adjustment::requireFiniteAll(r.residuals);
    return r;
}

AdjustmentOutcome<CircleFitResult_R_UnKnown> fitUnknownRadius(const std::vector<double>& X,
                                                              const std::vector<double>& Y, double Xc0, double Yc0,
                                                              double R0)
{
    adjustment::requireFinite({R0});
    const auto offsets = offsetsFrom(X, Y, Xc0, Yc0);
    double N11 = 0, N22 = 0, S1 = 0, N12 = 0, Su = 0, Sw = 0, h1 = 0, h2 = 0, Sl = 0;
    for (const auto& o : offsets) {
        const double l = o.rho2 - R0 * R0;
        N11 += o.u * o.u / o.rho2;
        N22 += o.w * o.w / o.rho2;
        S1 += 1.0 / o.rho2;
        N12 += o.u * o.w / o.rho2;
        Su += o.u / o.rho2;
        Sw += o.w / o.rho2;
        h1 += 0.5 * o.u * l / o.rho2;
        h2 += 0.5 * o.w * l / o.rho2;
        Sl += l / o.rho2;
    }
    const double N33 = R0 * R0 * S1, N13 = R0 * Su, N23 = R0 * Sw, h3 = 0.5 * R0 * Sl;
    const double det = N11 * N22 * N33 + 2.0 * N12 * N13 * N23 - N11 * N23 * N23 - N22 * N13 * N13 - N33 * N12 * N12;
    // The determinant of a normal matrix is never negative: one below 0 is the rounding
    // noise of a singular system (points in line with the approximate centre). A flat
    // arc of a large radius already brings the true value near rounding level, so a
    // relative limit would refuse it.
    if (det <= 0.0)
        return FitFailure{};
    const double c11 = N22 * N33 - N23 * N23, c12 = N13 * N23 - N12 * N33, c13 = N12 * N23 - N13 * N22;
    const double c22 = N11 * N33 - N13 * N13, c23 = N12 * N13 - N11 * N23, c33 = N11 * N22 - N12 * N12;
    const double dX = divide(c11 * h1 + c12 * h2 + c13 * h3, det);
    const double dY = divide(c12 * h1 + c22 * h2 + c23 * h3, det);
    const double dR = divide(c13 * h1 + c23 * h2 + c33 * h3, det);

    CircleFitResult_R_UnKnown r;
    r.Xc = Xc0 + dX;
    r.Yc = Yc0 + dY;
    r.R = R0 + dR;
    double squares = 0.0;
    for (const auto& o : offsets) {
        const double rho = std::sqrt(o.rho2);
        r.residuals.push_back((o.rho2 - R0 * R0 - 2.0 * o.u * dX - 2.0 * o.w * dY - 2.0 * rho * dR) / (2.0 * rho));
        squares += r.residuals.back() * r.residuals.back();
    }
    r.sigma0Squared = divide(squares, redundancy(offsets.size(), 3));
    r.sigmaXc = squareRoot(divide(c11 * r.sigma0Squared, det));
    r.sigmaYc = squareRoot(divide(c22 * r.sigma0Squared, det));
    r.sigmaR = squareRoot(divide(c33 * r.sigma0Squared, det));
    adjustment::requireFinite({r.Xc, r.Yc, r.R});
    adjustment::requireFiniteAll(r.residuals);
    return r;
}

}  // namespace

AdjustmentOutcome<CircleFitResult_R_known> Circular_Fit_R_known(const std::vector<double>& X,
                                                                const std::vector<double>& Y, double ApproxXc,
                                                                double ApproxYc, double Radius,
                                                                const CoreContext& context)
{
    return adjustment::guarded<CircleFitResult_R_known>(kSentence, "Circular_Fit_R_known", [&] {
        return AdjustmentOutcome<CircleFitResult_R_known>(fitKnownRadius(X, Y, ApproxXc, ApproxYc, Radius));
    }, context);
}

AdjustmentOutcome<CircleFitResult_R_UnKnown> Circular_Fit_R_UnKnown(const std::vector<double>& X,
                                                                    const std::vector<double>& Y, double ApproxXc,
                                                                    double ApproxYc, double ApproxRadius,
                                                                    const CoreContext& context)
{
    return adjustment::guarded<CircleFitResult_R_UnKnown>(kSentence, "Circular_Fit_R_UnKnown", [&] {
        return fitUnknownRadius(X, Y, ApproxXc, ApproxYc, ApproxRadius);
    }, context);
}

}  // namespace mthΣυνορθώσεις
