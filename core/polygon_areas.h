#pragma once
// The area of a polygon from the rectangular or the polar coordinates of its
// vertices, taken in order and closed implicitly (the last vertex is followed by
// the first). The orientation does not matter; fewer than three vertices give 0.

#include "core/core_context.h"
#include "core/records.h"

#include <vector>

namespace mthΓεωμετρία {

// Vertices (X, Y).
double Εμβαδό_Ορθογώνιες(const std::vector<PointRecord>& points);

// Vertices with X the distance from the pole and Y the direction (angle unit).
double Εμβαδό_Πολικές(const std::vector<PointRecord>& points, const CoreContext& context);

}  // namespace mthΓεωμετρία
