#include "core/intersections.h"

#include "core/angle_units.h"
#include "core/lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mthΓεωμετρία {
namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Whether x is zero against the size of the terms it was formed from.
bool negligible(double x, double scale)
{
    return std::fabs(x) <= 4.0 * kEpsilon * scale;
}

PointResult finitePoint(double X, double Y)
{
    if (!std::isfinite(X) || !std::isfinite(Y))
        return std::nullopt;
    return PointRecord{X, Y, ""};
}

// The foot of the perpendicular from `point` to the line, moved from the point by
// its signed residual so that grid coordinates keep their digits.
PointRecord footOnLine(const LineRecord& line, const PointRecord& point)
{
    const double n = line.a * line.a + 1.0;
    if (line.Kind == 0) {
        const double residual = point.Y - line.a * point.X - line.b;
        return PointRecord{point.X + residual * line.a / n, point.Y - residual / n, ""};
    }
    const double residual = point.X - line.a * point.Y - line.b;
    return PointRecord{point.X - residual / n, point.Y + residual * line.a / n, ""};
}

// The two points at distance h from the foot along the line, in the stated order:
// along the line's direction (cos φ, sin φ) first for Kind 0, against it for Kind 1.
PointPair pointsAlongLine(const LineRecord& line, const PointRecord& foot, double h)
{
    const double φ = line.Kind == 0 ? std::atan(line.a) : mthΜαθηματικά::Pi() / 2.0 - std::atan(line.a);
    const double sense = line.Kind == 0 ? 1.0 : -1.0;
    const double dX = sense * h * std::cos(φ);
    const double dY = sense * h * std::sin(φ);
    return PointPair{PointRecord{foot.X + dX, foot.Y + dY, ""}, PointRecord{foot.X - dX, foot.Y - dY, ""}};
}

// The half chord √(R² − d²); a distance a rounding hair beyond the radius touches.
std::optional<double> halfChord(double R, double d, double scale)
{
    const double squared = R * R - d * d;
    if (!std::isfinite(squared))
        return std::nullopt;
    if (squared >= 0.0)
        return std::sqrt(squared);
    if (d - R <= 1e-12 * scale)
        return 0.0;
    return std::nullopt;
}

}  // namespace

PointResult Τομή_Ευθειών(const LineRecord& first, const LineRecord& second)
{
    const double a1 = first.a, b1 = first.b, a2 = second.a, b2 = second.b;
    if (first.Kind == second.Kind && (first.Kind == 0 || first.Kind == 1)) {
        const double denominator = a1 - a2;
        if (negligible(denominator, std::max(std::fabs(a1), std::fabs(a2))))
            return std::nullopt;
        const double t = (b2 - b1) / denominator;
        return first.Kind == 0 ? finitePoint(t, a1 * t + b1) : finitePoint(a1 * t + b1, t);
    }
    if ((first.Kind == 0 && second.Kind == 1) || (first.Kind == 1 && second.Kind == 0)) {
        const double denominator = 1.0 - a1 * a2;
        if (negligible(denominator, 1.0))
            return std::nullopt;
        const double t = (a1 * b2 + b1) / denominator;
        // Kind 0 then 1: t is Y; Kind 1 then 0: t is X; the other coordinate from line 2.
        return first.Kind == 0 ? finitePoint(a2 * t + b2, t) : finitePoint(t, a2 * t + b2);
    }
    return std::nullopt;
}

CircleResult Κύκλος_Τριών_Σημείων(const PointRecord& first, const PointRecord& second, const PointRecord& third)
{
    // Relative to the first point, so that grid coordinates keep their millimetres.
    const double x2 = second.X - first.X, y2 = second.Y - first.Y;
    const double x3 = third.X - first.X, y3 = third.Y - first.Y;
    const double D = x2 * y3 - x3 * y2;
    if (D == 0.0)
        return std::nullopt;
    const double s2 = x2 * x2 + y2 * y2;
    const double s3 = x3 * x3 + y3 * y3;
    const double ux = (y3 * s2 - y2 * s3) / (2.0 * D);
    const double uy = (x2 * s3 - x3 * s2) / (2.0 * D);
    const double R = std::hypot(ux, uy);
    if (!std::isfinite(ux) || !std::isfinite(uy) || !std::isfinite(R))
        return std::nullopt;
    return CircleRecord{first.X + ux, first.Y + uy, R};
}

PointPairResult Τομή_Ευθείας_Κύκλου(const LineRecord& line, const PointRecord& centre, double R)
{
    const auto d = Απόσταση_Σημείου_Ευθείας(line, centre);
    if (!d)
        return std::nullopt;
    const double radius = std::fabs(R);
    const auto h = halfChord(radius, *d, radius + std::fabs(centre.X) + std::fabs(centre.Y));
    if (!h)
        return std::nullopt;
    return pointsAlongLine(line, footOnLine(line, centre), *h);
}

PointPairResult Τομή_Κύκλων(const PointRecord& firstCentre, const PointRecord& secondCentre, double R1,
                            double R2, const CoreContext& context)
{
    const double r1 = std::fabs(R1), r2 = std::fabs(R2);
    const double dX = secondCentre.X - firstCentre.X;
    const double dY = secondCentre.Y - firstCentre.Y;
    const double D = std::hypot(dX, dY);
    if (D == 0.0 || !std::isfinite(D))
        return std::nullopt;
    // The chord's foot on the centre line, `along` from the first centre.
    const double along = (D * D + r1 * r1 - r2 * r2) / (2.0 * D);
    const auto h = halfChord(r1, std::fabs(along), r1 + r2 + D);
    if (!h)
        return std::nullopt;
    const PointRecord foot{firstCentre.X + along * dX / D, firstCentre.Y + along * dY / D, ""};
    const auto chord = Κάθετη_Από_Σημείο(Ευθεία_Δύο_Σημείων(firstCentre, secondCentre, context), foot);
    return pointsAlongLine(chord, foot, *h);
}

}  // namespace mthΓεωμετρία
