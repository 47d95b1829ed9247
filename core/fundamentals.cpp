#include "core/fundamentals.h"

#include "core/angle_units.h"
#include "core/arithmetic_error.h"
#include "core/list_arithmetic.h"

#include <cmath>
#include <limits>

namespace mthΤοπογραφία {

using namespace mthΜαθηματικά;

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// The bearing of (dX, dY) in radians, [0, 2π), by the quadrant table; (0, 0) has none.
std::optional<double> bearingRadians(double dX, double dY)
{
    if (dY == 0.0) {
        if (dX > 0.0)
            return Pi() / 2.0;
        if (dX < 0.0)
            return 3.0 * Pi() / 2.0;
        return std::nullopt;
    }
    const double r = std::atan(std::fabs(dX / dY));
    if (dY > 0.0) {
        if (dX > 0.0)
            return r;
        if (dX < 0.0)
            return 2.0 * Pi() - r;
        return 0.0;
    }
    if (dX > 0.0)
        return Pi() - r;
    if (dX < 0.0)
        return Pi() + r;
    return Pi();
}

void showCoincidentPointsForBearing(const CoreContext& context)
{
    context.sink.Show_Assistant("",
                                "Προέκυψε σφάλμα κατά την ζαρμέτη του Β' Θεμελιώδους προβλήματος "
                                "(υπολογισμός γωνίας διεύθυνσης).|Τα σημεία ταυτίζονται : \r\nΔx=0 και Δy=0",
                                6, "", -1, -1);
}

// x brought into (−π, π].
double wrapToHalfTurn(double x)
{
    x = std::remainder(x, 2.0 * Pi());
    return x <= -Pi() ? x + 2.0 * Pi() : x;
}

// The cotangent of an angle in radians, none where the tangent is 0.
std::optional<double> cotangent(double x)
{
    if (std::tan(x) == 0.0)
        return std::nullopt;
    return Συνεφαπτομένη(x);
}

// Twice the signed area of the triangle P, Q, R (positive when counter-clockwise
// with X east and Y north), relative to P so that grid coordinates keep their digits.
double doubleSignedArea(const PointRecord& P, const PointRecord& Q, const PointRecord& R)
{
    return (Q.X - P.X) * (R.Y - P.Y) - (Q.Y - P.Y) * (R.X - P.X);
}

// Tienstra's weighted mean for the interior triangle angles (a, b, c) and the
// observed angles (α, β, γ) read in the rotational sense of the labelling, all in
// radians; none when a weight or their sum cannot be formed.
PointResult tienstraMean(const PointRecord (&known)[3], const double (&triangle)[3], const double (&observed)[3])
{
    double weight[3];
    double weightSum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const auto cotTriangle = cotangent(triangle[i]);
        const auto cotObserved = cotangent(observed[i]);
        if (!cotTriangle || !cotObserved)
            return std::nullopt;
        const double difference = *cotTriangle - *cotObserved;
        if (difference == 0.0 || !std::isfinite(difference))
            return std::nullopt;
        weight[i] = 1.0 / difference;
        weightSum += weight[i];
    }
    if (weightSum == 0.0 || !std::isfinite(weightSum))
        return std::nullopt;
    // The mean is formed relative to A so that grid coordinates keep their digits.
    const PointRecord& A = known[0];
    const double X = A.X + (weight[1] * (known[1].X - A.X) + weight[2] * (known[2].X - A.X)) / weightSum;
    const double Y = A.Y + (weight[1] * (known[1].Y - A.Y) + weight[2] * (known[2].Y - A.Y)) / weightSum;
    if (!std::isfinite(X) || !std::isfinite(Y))
        return std::nullopt;
    return PointRecord{X, Y, ""};
}

// The angles at M between the directions to the known points (B→Γ, Γ→A, A→B),
// measured in the rotational sense of the labelling A → B → Γ, in radians.
void anglesAtStation(const PointRecord& M, const PointRecord (&known)[3], bool clockwiseLabelling,
                     double (&angles)[3])
{
    double bearing[3];
    for (int i = 0; i < 3; ++i)
        bearing[i] = bearingRadians(known[i].X - M.X, known[i].Y - M.Y).value_or(0.0);
    const double sense = clockwiseLabelling ? 1.0 : -1.0;
    for (int i = 0; i < 3; ++i) {
        const int from = (i + 1) % 3;
        const int to = (i + 2) % 3;
        angles[i] = sense * (bearing[to] - bearing[from]);
    }
}

// Whether the angles recomputed at M agree with the observed ones. Near the circle
// through the known points the weights are rounding noise and the weighted mean is
// an arbitrary point: its angles do not agree. The tolerance grants the misclosure
// of the observed angles themselves.
bool agreesWithObserved(const PointRecord& M, const PointRecord (&known)[3], bool clockwiseLabelling,
                        const double (&observed)[3])
{
    double recomputed[3];
    anglesAtStation(M, known, clockwiseLabelling, recomputed);
    const double misclosure = wrapToHalfTurn(observed[0] + observed[1] + observed[2]);
    const double tolerance = 1e-8 + std::fabs(misclosure);
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(wrapToHalfTurn(recomputed[i] - observed[i])) <= tolerance))
            return false;
    return true;
}

}  // namespace

PointStatistics Στατιστικά_Σημείων(const std::vector<double>& X, const std::vector<double>& Y)
{
    if (X.empty())
        throw ArithmeticError("Division by zero");
    if (Y.size() < X.size())
        throw ArithmeticError("Subscript out of range");
    const std::size_t count = X.size();
    const double n = static_cast<double>(count);
    PointStatistics s;
    s.n = n;
    for (std::size_t i = 0; i < count; ++i) {
        s.meanX += X[i];
        s.meanY += Y[i];
    }
    s.meanX /= n;
    s.meanY /= n;
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = X[i] - s.meanX;
        const double dy = Y[i] - s.meanY;
        s.qxx += dx * dx;
        s.qyy += dy * dy;
        s.qxy += dx * dy;
    }
    s.qxx /= n;
    s.qyy /= n;
    s.qxy /= n;
    return s;
}

PointStatistics Στατιστικά_Σημείων(const ValueList& X, const ValueList& Y)
{
    return Στατιστικά_Σημείων(toNumbers(X), toNumbers(Y));
}

PointRecord Α_Θεμελιώδες(const PointRecord& start, double t, double d, const CoreContext& context)
{
    const double radians = Σε_Ακτίνια(t, context);
    return PointRecord{start.X + d * std::sin(radians), start.Y + d * std::cos(radians), ""};
}

BearingDistance Β_Θεμελιώδες(const PointRecord& from, const PointRecord& to, std::int32_t mode,
                             const CoreContext& context)
{
    const double dX = to.X - from.X;
    const double dY = to.Y - from.Y;
    const double distance = std::sqrt(dX * dX + dY * dY);
    BearingDistance result;
    if (mode == DistanceOnly) {
        result.distance = distance;
        return result;
    }
    if (mode != BearingOnly && mode != BearingAndDistance)
        return result;
    const auto radians = bearingRadians(dX, dY);
    if (!radians) {
        showCoincidentPointsForBearing(context);
        return result;
    }
    // Converting can round a bearing a hair below 2π up to the full circle itself.
    double bearing = Από_Ακτίνια(*radians, context);
    if (bearing >= Πλήρης_Κύκλος(context))
        bearing = 0.0;
    result.bearing = bearing;
    if (mode == BearingAndDistance)
        result.distance = distance;
    return result;
}

double Μεταφορά_Γωνίας(double start, const std::vector<double>& angles)
{
    double G = start;
    for (const double β : angles)
        G = G + 200.0 + β;
    const double reduced = G - 400.0 * std::floor(G / 400.0);
    // A bearing a hair below 0 comes back as 400 after rounding: that is 0.
    return reduced >= 400.0 ? 0.0 : reduced;
}

double Μεταφορά_Γωνίας(double start, const ValueList& angles)
{
    return Μεταφορά_Γωνίας(start, toNumbers(angles));
}

PointResult Εμπροσθοτομία(const PointRecord& A, const PointRecord& B, double α, double β,
                          const CoreContext& context)
{
    if (α + β == Πλήρης_Κύκλος(context) / 2.0 || α == 0.0 || β == 0.0)
        return std::nullopt;
    const double a = Σε_Ακτίνια(α, context);
    const double b = Σε_Ακτίνια(β, context);
    // Rays that are parallel to rounding (α + β a half circle in another unit, α or
    // β a half circle) have no intersection either.
    const double limit = 1e-12;
    if (std::fabs(std::sin(a)) < limit || std::fabs(std::sin(b)) < limit || std::fabs(std::sin(a + b)) < limit)
        return std::nullopt;
    const double cotA = Συνεφαπτομένη(a);
    const double cotB = Συνεφαπτομένη(b);
    const double sum = cotA + cotB;
    // Relative to A, so that grid coordinates keep their digits.
    const double X = A.X + (cotA * (B.X - A.X) + (B.Y - A.Y)) / sum;
    const double Y = A.Y + (cotA * (B.Y - A.Y) + (A.X - B.X)) / sum;
    if (!std::isfinite(X) || !std::isfinite(Y))
        return std::nullopt;
    return PointRecord{X, Y, ""};
}

PointResult Οπισθοτομία(const PointRecord& A, const PointRecord& B, const PointRecord& Γ, double α, double β,
                        double γ, const CoreContext& context)
{
    // The triangle's angles from six bearings, as before: coincident known points
    // show the bearing routine's message for each bearing between them.
    const auto bearing = [&context](const PointRecord& from, const PointRecord& to) {
        return Β_Θεμελιώδες(from, to, BearingOnly, context).bearing.value_or(0.0);
    };
    const double gAB = bearing(A, B), gAΓ = bearing(A, Γ);
    const double gBA = bearing(B, A), gBΓ = bearing(B, Γ);
    const double gΓB = bearing(Γ, B), gΓA = bearing(Γ, A);
    const double circle = Πλήρης_Κύκλος(context);
    const auto interior = [circle](double difference) {
        const double angle = std::fabs(difference);
        return angle > circle / 2.0 ? circle - angle : angle;
    };
    const double a = interior(gAB - gAΓ), b = interior(gBA - gBΓ), c = interior(gΓB - gΓA);
    if (a == α || b == β || c == γ)
        return std::nullopt;

    const PointRecord known[3] = {A, B, Γ};
    const double area = doubleSignedArea(A, B, Γ);
    const double ab = std::hypot(B.X - A.X, B.Y - A.Y);
    const double aγ = std::hypot(Γ.X - A.X, Γ.Y - A.Y);
    // Known points on one line (or coinciding) span no triangle.
    if (!(std::fabs(area) > 64.0 * kEpsilon * ab * aγ))
        return std::nullopt;
    const bool clockwiseLabelling = area < 0.0;

    const double triangle[3] = {Σε_Ακτίνια(a, context), Σε_Ακτίνια(b, context), Σε_Ακτίνια(c, context)};
    const double observed[3] = {Σε_Ακτίνια(α, context), Σε_Ακτίνια(β, context), Σε_Ακτίνια(γ, context)};
    const auto M = tienstraMean(known, triangle, observed);
    if (!M || !agreesWithObserved(*M, known, clockwiseLabelling, observed))
        return std::nullopt;
    return M;
}

PointPairResult Εμπροσθοτομία_Πλευρές(const PointRecord& A, const PointRecord& B, double sA, double sB,
                                     const CoreContext& context)
{
    // Solved relative to A: the foot on AB and the offset perpendicular to it, so
    // that bases of any direction at grid coordinates keep their digits.
    const double dX = B.X - A.X;
    const double dY = B.Y - A.Y;
    const double baseSquared = dX * dX + dY * dY;
    if (baseSquared == 0.0) {
        context.sink.Show_Assistant("", "Τα σημεία ταυτίζονται.", 7, "", -1, -1);
        return std::nullopt;
    }
    const double base = std::sqrt(baseSquared);
    const double along = (sA * sA - sB * sB + baseSquared) / (2.0 * base);
    const double offsetSquared = sA * sA - along * along;
    // Touching circles may come out a rounding hair apart.
    const double roundingSlack = 16.0 * kEpsilon * (sA * sA + sB * sB + baseSquared);
    if (!std::isfinite(offsetSquared) || offsetSquared < -roundingSlack)
        return std::nullopt;
    const double offset = offsetSquared > 0.0 ? std::sqrt(offsetSquared) : 0.0;
    const double ux = dX / base;
    const double uy = dY / base;
    // The perpendicular that points north (east for a north–south base) gives the
    // first point.
    double nx = -uy;
    double ny = ux;
    if (ny < 0.0 || (ny == 0.0 && nx < 0.0)) {
        nx = -nx;
        ny = -ny;
    }
    const double footX = A.X + along * ux;
    const double footY = A.Y + along * uy;
    return PointPair{PointRecord{footX + offset * nx, footY + offset * ny, ""},
                     PointRecord{footX - offset * nx, footY - offset * ny, ""}};
}

}  // namespace mthΤοπογραφία
