#pragma once
// Intersections of two lines, of a line and a circle and of two circles, and the
// circle through three points.

#include "core/core_context.h"
#include "core/records.h"

namespace mthΓεωμετρία {

// The common point of two lines of any forms (Code empty); none for parallel or
// identical lines, and for a Kind other than 0 and 1.
PointResult Τομή_Ευθειών(const LineRecord& first, const LineRecord& second);

// The circle through three points; none when they lie on one line (coincident
// points included).
CircleResult Κύκλος_Τριών_Σημείων(const PointRecord& first, const PointRecord& second, const PointRecord& third);

// The two points where the line meets the circle, as the foot F of the
// perpendicular from the centre ± the half chord along the line: for Kind 0 the
// point with the larger X first (F + h·(cos φ, sin φ), φ the line's angle from the
// X axis), for Kind 1 the one with the smaller Y first. A touching line gives the
// touching point twice; a line that misses the circle gives none.
PointPairResult Τομή_Ευθείας_Κύκλου(const LineRecord& line, const PointRecord& centre, double R);

// The two common points of the circles, in the order Τομή_Ευθείας_Κύκλου gives for
// the common chord (the perpendicular to the centre line through the chord's foot).
// Touching circles give the touching point twice; circles apart, one inside the
// other, or with one centre give none.
PointPairResult Τομή_Κύκλων(const PointRecord& firstCentre, const PointRecord& secondCentre, double R1,
                            double R2, const CoreContext& context);

}  // namespace mthΓεωμετρία
