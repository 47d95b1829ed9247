#pragma once
// Straight lines: construction from points, angles, bearings and other lines, the
// equation text, and distances from a line.
//
// A LineRecord of Kind 0 is y = a·x + b, of Kind 1 x = a·y + b. Which form a
// constructed line takes is decided by its steepness: a direction within the
// context's CriticalAngle (in grads whatever the angle unit) of north or south gives
// the form x = a·y + b. A construction never produces a form that cannot express
// its line: a result that would need a slope beyond the critical angle (up to an
// infinite one) in the form of its source takes the other form instead.

#include "core/core_context.h"
#include "core/records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ΕντολέςAPI {

// The line through `point` at the angle θ (angle unit) counter-clockwise from the
// +X axis.
LineRecord Line_From_Azimuth(const PointRecord& point, double θ, const CoreContext& context);

// The line through `point` along the bearing G (angle unit, clockwise from north).
LineRecord Normal_Line_From_Azimuth(const PointRecord& point, double G, const CoreContext& context);

}  // namespace ΕντολέςAPI

namespace mthΓεωμετρία {

// The line through both points; x = X1 when they share X (coincident included).
LineRecord Ευθεία_Δύο_Σημείων(const PointRecord& first, const PointRecord& second, const CoreContext& context);

// "y = 1.5x - 2.35", "x = -0.5y + 10", "y = - 3": b with `decimals` decimals, a with
// AddPrecision + 7; a slope that is 0 at that precision is left out. Empty for a
// Kind other than 0 and 1.
std::string Εξίσωση_Ευθείας(const LineRecord& line, std::int16_t decimals, const CoreContext& context);

// The perpendicular distance of the point from the line; none when it cannot be
// computed (an overflow on huge values).
std::optional<double> Απόσταση_Σημείου_Ευθείας(const LineRecord& line, const PointRecord& point);

// The distance between two parallel lines of one form. Lines with different a or
// different Kind show the message (type 5) and give none.
std::optional<double> Απόσταση_Παραλλήλων(const LineRecord& first, const LineRecord& second,
                                          const CoreContext& context);

// The parallel through the point (same a and Kind).
LineRecord Παράλληλη_Από_Σημείο(const LineRecord& line, const PointRecord& point);

// The parallel at distance d: on the side of the larger b (north for Kind 0, east
// for Kind 1) when side ≠ 0, of the smaller b when side = 0.
LineRecord Παράλληλη_Σε_Απόσταση(const LineRecord& line, double d, std::int32_t side);

// The perpendicular through the point, in the line's own form (slope −1/a); the
// perpendicular of a horizontal line is vertical and of a vertical line horizontal;
// the all-zero record for a Kind other than 0 and 1.
LineRecord Κάθετη_Από_Σημείο(const LineRecord& line, const PointRecord& point);

// The line through the point whose direction is the line's turned clockwise by θ
// (angle unit): its bearing grows by θ. It keeps the line's form, however steep
// the result, unless the result lies along the axis that form cannot express.
LineRecord Ευθεία_Υπό_Γωνία(const LineRecord& line, const PointRecord& point, double θ, const CoreContext& context);

}  // namespace mthΓεωμετρία
