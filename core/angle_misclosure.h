#pragma once
// An angular misclosure (observed minus computed) brought into one half circle on
// either side of 0, so that an observation and a computed value on opposite sides of
// the zero direction differ by their true small amount: with a full circle of 400,
// 399.9985 becomes −0.0015.

#include <cmath>

namespace adjustment {

// angle reduced into (−fullCircle/2, fullCircle/2]; non-finite angles pass unchanged.
inline double reduceMisclosure(double angle, double fullCircle)
{
    if (!std::isfinite(angle))
        return angle;
    const double half = fullCircle / 2.0;
    double r = std::remainder(angle, fullCircle);  // [−half, half]
    if (r <= -half)
        r += fullCircle;
    return r;
}

}  // namespace adjustment
