#include "core/angle_units.h"

#include "core/arithmetic_error.h"

#include <cmath>

namespace mthΜαθηματικά {
namespace {

// The unit constant k: the half circle of the unit.
double halfCircleOfUnit(const CoreContext& context)
{
    switch (angleUnit(context)) {
    case 0: return 180.0;
    case 1: return Pi();
    default: return 200.0;
    }
}

}  // namespace

double Pi()
{
    return 4.0 * std::atan(1.0);
}

int angleUnit(const CoreContext& context)
{
    const int unit = context.AngleUnit;
    return (unit == 0 || unit == 1) ? unit : 2;
}

double Σε_Ακτίνια(double angle, const CoreContext& context)
{
    if (angleUnit(context) == 1)
        return angle;
    return angle * Pi() / halfCircleOfUnit(context);
}

double Από_Ακτίνια(double radians, const CoreContext& context)
{
    if (angleUnit(context) == 1)
        return radians;
    return radians * halfCircleOfUnit(context) / Pi();
}

double Πλήρης_Κύκλος(const CoreContext& context)
{
    switch (angleUnit(context)) {
    case 0: return 360.0;
    case 1: return 6.28318530717959;
    default: return 400.0;
    }
}

double Αναγωγή_Γωνίας(double angle, const CoreContext& context)
{
    // fmod removes whole circles exactly, in one step however large the angle;
    // the two branches reproduce the closed upper end of the range.
    const double circle = Πλήρης_Κύκλος(context);
    if (angle < 0.0) {
        const double rest = std::fmod(angle, circle);  // (−circle, 0]
        return rest < 0.0 ? rest + circle : 0.0;
    }
    if (angle > circle) {
        const double rest = std::fmod(angle, circle);  // [0, circle)
        return rest == 0.0 ? circle : rest;
    }
    return angle;
}

double Συνεφαπτομένη(double x)
{
    if (x == Pi() / 2.0)
        return 0.0;
    const double tangent = std::tan(x);
    if (tangent == 0.0)
        throw ArithmeticError("Division by zero");
    return 1.0 / tangent;
}

}  // namespace mthΜαθηματικά
