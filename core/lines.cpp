#include "core/lines.h"

#include "core/angle_units.h"
#include "core/number_text.h"

#include <cmath>

namespace {

using namespace mthΜαθηματικά;

// A direction this close to an axis (as a ratio of its two components) is on the
// axis: its slope in the other form would be rounding noise near 10¹⁶.
constexpr double kOnAxisToRounding = 1e-12;

// The critical angle in radians.
double criticalAngle(const CoreContext& context)
{
    return context.CriticalAngle * Pi() / 200.0;
}

// The value of a step, or `previous` when the step failed (overflow, a division
// by zero): a failed step leaves its field as it was.
double finiteOr(double value, double previous)
{
    // + 0.0 turns −0 into 0.
    return std::isfinite(value) ? value + 0.0 : previous;
}

// The line through `point` with slope `a` in the form `kind`. A slope that could
// not be computed (an overflow) stays 0, and so does a constant that overflows.
LineRecord lineWithSlope(const PointRecord& point, double a, std::int32_t kind)
{
    LineRecord line;
    line.Kind = kind;
    line.a = finiteOr(a, 0.0);
    line.b = finiteOr(kind == 0 ? point.Y - line.a * point.X : point.X - line.a * point.Y, 0.0);
    return line;
}

// The line through `point` at θ radians (0 ≤ θ ≤ 2π) from the +X axis: the form
// x = a·y + b strictly within the critical angle of north or south.
LineRecord lineAtAngle(const PointRecord& point, double θ, const CoreContext& context)
{
    const double h = Pi() / 2.0;
    const double c = criticalAngle(context);
    const bool steep = (h - c < θ && θ < h + c) || (3.0 * h - c < θ && θ < 3.0 * h + c)
                       || std::fabs(std::cos(θ)) < kOnAxisToRounding;
    LineRecord line;
    if (steep) {
        line.Kind = 1;
        line.a = std::tan(h - θ);
        line.b = point.X - line.a * point.Y;
    } else {
        line.Kind = 0;
        line.a = std::tan(θ);
        line.b = point.Y - line.a * point.X;
    }
    return line;
}

// The text of b and the sign that goes before it: "- " for a negative b (whose
// text then loses its "-"), "+ " otherwise.
struct ConstantTerm {
    std::string sign;
    std::string text;
};

ConstantTerm constantTerm(double b, std::int16_t decimals)
{
    std::string text = number_text::Number_To_Text(b, static_cast<int>(decimals));
    if (!text.empty() && text.front() == '-')
        return {"- ", text.substr(1)};
    return {"+ ", text};
}

}  // namespace

namespace ΕντολέςAPI {

LineRecord Line_From_Azimuth(const PointRecord& point, double θ, const CoreContext& context)
{
    return lineAtAngle(point, Σε_Ακτίνια(Αναγωγή_Γωνίας(θ, context), context), context);
}

LineRecord Normal_Line_From_Azimuth(const PointRecord& point, double G, const CoreContext& context)
{
    double θ = Pi() / 2.0 - Σε_Ακτίνια(Αναγωγή_Γωνίας(G, context), context);
    if (θ < 0.0)
        θ += 2.0 * Pi();
    return lineAtAngle(point, θ, context);
}

}  // namespace ΕντολέςAPI

namespace mthΓεωμετρία {

LineRecord Ευθεία_Δύο_Σημείων(const PointRecord& first, const PointRecord& second, const CoreContext& context)
{
    const double dX = second.X - first.X;
    const double dY = second.Y - first.Y;
    LineRecord line;
    if (dX == 0.0) {
        line.Kind = 1;
        line.b = first.X;
        return line;
    }
    const double s = std::atan(std::fabs(dY / dX));
    const double t = (100.0 - context.CriticalAngle) * Pi() / 200.0;
    // dY ≠ 0 keeps a critical angle of 100 grads or more from dividing by zero.
    if (s >= t && dY != 0.0) {
        line.Kind = 1;
        line.a = dX / dY;
        line.b = first.X - line.a * first.Y;
    } else {
        line.Kind = 0;
        line.a = dY / dX;
        line.b = first.Y - line.a * first.X;
    }
    return line;
}

std::string Εξίσωση_Ευθείας(const LineRecord& line, std::int16_t decimals, const CoreContext& context)
{
    if (line.Kind != 0 && line.Kind != 1)
        return {};
    const bool yForm = line.Kind == 0;
    const std::string left = yForm ? "y = " : "x = ";
    const std::string variable = yForm ? "x " : "y ";
    const auto constant = constantTerm(line.b, decimals);
    // The slope is tested at the precision it is written with, in both forms.
    const std::string slope = number_text::Number_To_Text(line.a, context.AddPrecision + 7);
    if (slope == "0")
        return left + (constant.sign == "- " ? constant.sign : "") + constant.text;
    return left + slope + variable + constant.sign + constant.text;
}

std::optional<double> Απόσταση_Σημείου_Ευθείας(const LineRecord& line, const PointRecord& point)
{
    const double residual = line.Kind == 0 ? point.Y - line.a * point.X - line.b
                                           : point.X - line.a * point.Y - line.b;
    const double distance = std::fabs(residual) / std::sqrt(line.a * line.a + 1.0);
    if (!std::isfinite(distance))
        return std::nullopt;
    return distance;
}

std::optional<double> Απόσταση_Παραλλήλων(const LineRecord& first, const LineRecord& second,
                                          const CoreContext& context)
{
    if (first.a != second.a || first.Kind != second.Kind) {
        context.sink.Show_Assistant("",
                                    "Δεν μπορεί να γίνει ο υπολογισμός της απόστασης μεταξύ αυτών των δυο "
                                    "ευθειών.|Οι δυο ευθείες πρέπει να είναι παράλληλες (a1=a2) και του ίδιου "
                                    "τύπου (ax ή ay).",
                                    5, "", -1, -1);
        return std::nullopt;
    }
    const double distance = std::fabs(first.b - second.b) / std::sqrt(first.a * first.a + 1.0);
    if (!std::isfinite(distance))
        return std::nullopt;
    return distance;
}

LineRecord Παράλληλη_Από_Σημείο(const LineRecord& line, const PointRecord& point)
{
    LineRecord parallel = line;
    parallel.b = line.Kind == 0 ? point.Y - line.a * point.X : point.X - line.a * point.Y;
    return parallel;
}

LineRecord Παράλληλη_Σε_Απόσταση(const LineRecord& line, double d, std::int32_t side)
{
    LineRecord parallel = line;
    const double shift = d * std::sqrt(line.a * line.a + 1.0);
    parallel.b = side != 0 ? line.b + shift : line.b - shift;
    return parallel;
}

LineRecord Κάθετη_Από_Σημείο(const LineRecord& line, const PointRecord& point)
{
    // The form follows the given line's: a sloped line's perpendicular keeps its
    // form (slope −1/a); a horizontal line's is vertical and a vertical line's is
    // horizontal.
    if (line.Kind != 0 && line.Kind != 1)
        return LineRecord{};
    if (line.a == 0.0)
        return lineWithSlope(point, 0.0, line.Kind == 0 ? 1 : 0);
    return lineWithSlope(point, -1.0 / line.a, line.Kind);
}

LineRecord Ευθεία_Υπό_Γωνία(const LineRecord& line, const PointRecord& point, double θ, const CoreContext& context)
{
    // Both forms turn clockwise: the form x = a·y + b mirrors the axes, so its
    // angle is negated. The result keeps the given form whatever its slope.
    const double t = Σε_Ακτίνια(line.Kind == 0 ? θ : -θ, context);
    const double rise = line.a * std::cos(t) - std::sin(t);
    const double run = line.a * std::sin(t) + std::cos(t);
    // Along the one axis the form cannot follow (x = const for y = a·x + b) there is
    // no line of that form, only a slope of rounding noise: the other form holds it.
    if (std::fabs(run) <= kOnAxisToRounding * std::fabs(rise))
        return lineWithSlope(point, run / rise, line.Kind == 0 ? 1 : 0);
    return lineWithSlope(point, rise / run, line.Kind);
}

}  // namespace mthΓεωμετρία
