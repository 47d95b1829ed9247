#pragma once
// The surveying fundamentals: statistics of a point set, the first and second
// fundamental problems, the transfer of a bearing through a chain of angles, the
// forward intersection by two angles, the three-point resection and the
// intersection of two distances.
//
// Bearings run clockwise from the +Y axis (north); angles and bearings are in the
// user's angle unit unless a routine says otherwise. Failures that these routines
// do not handle themselves (a list element that is not a number, an empty list)
// pass to the caller as mthΜαθηματικά::ArithmeticError.

#include "core/core_context.h"
#include "core/records.h"
#include "core/value_list.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mthΤοπογραφία {

// The count, the means and the second moments about the means (divided by n).
struct PointStatistics {
    double n = 0;
    double meanX = 0;
    double meanY = 0;
    double qxx = 0;
    double qyy = 0;
    double qxy = 0;
};

// Statistics of the points (X(i), Y(i)), i over the X list; the Y list must be at
// least as long. An empty X list, a shorter Y list or an element that is not a
// number throws ArithmeticError.
PointStatistics Στατιστικά_Σημείων(const std::vector<double>& X, const std::vector<double>& Y);
PointStatistics Στατιστικά_Σημείων(const ValueList& X, const ValueList& Y);

// First fundamental problem: the point at bearing t and distance d from `start`
// (Code empty). The bearing is not reduced first.
PointRecord Α_Θεμελιώδες(const PointRecord& start, double t, double d, const CoreContext& context);

// Modes of the second fundamental problem.
enum SecondProblemMode : std::int32_t { BearingOnly = 1, DistanceOnly = 2, BearingAndDistance = 3 };

// The answer of the second fundamental problem: the bearing (in [0, full circle))
// when the mode asks for it and the points differ, the distance when the mode asks
// for it (mode 3 gives neither for coincident points, as before).
struct BearingDistance {
    std::optional<double> bearing;
    std::optional<double> distance;
};

// Second fundamental problem from `from` to `to`. Coincident points in modes 1
// and 3 show the coincident-points message (type 6) and give no bearing; mode 2
// gives the distance 0 silently; any other mode gives neither.
BearingDistance Β_Θεμελιώδες(const PointRecord& from, const PointRecord& to, std::int32_t mode,
                             const CoreContext& context);

// The bearing G transferred through the angles (all in grads whatever the angle
// unit): G + 200 + β for each angle in order, then brought into [0, 400).
double Μεταφορά_Γωνίας(double start, const std::vector<double>& angles);
double Μεταφορά_Γωνίας(double start, const ValueList& angles);

// Forward intersection by angles: α at A between AB and the new point, β at B
// between BA and the new point; the point lies to the right of A→B. None when the
// rays are parallel (α + β half a circle), or α or β is 0 or half a circle.
PointResult Εμπροσθοτομία(const PointRecord& A, const PointRecord& B, double α, double β,
                          const CoreContext& context);

// Three-point resection (Tienstra) from the known points A, B, Γ and the angles
// observed at the new point: α between the directions to B and Γ, β between Γ and
// A, γ between A and B, each measured from the first direction to the second in
// the rotational sense of the labelling A → B → Γ (clockwise angles for a
// clockwise labelling; for a station inside the triangle they add up to the full
// circle). The station is accepted only when the angles recomputed there agree
// with the observed ones. None when the point lies on the circle through A, B and
// Γ, when the known points are on one line or coincide, or when an observed angle
// is 0.
PointResult Οπισθοτομία(const PointRecord& A, const PointRecord& B, const PointRecord& Γ, double α,
                        double β, double γ, const CoreContext& context);

// The two points at distance sA from A and sB from B: element 0 has the larger Y
// (the larger X when A and B lie on one north–south line). Coincident A and B show
// "Τα σημεία ταυτίζονται." (type 7) and give none; circles that do not meet give
// none silently; touching circles give the touching point twice.
PointPairResult Εμπροσθοτομία_Πλευρές(const PointRecord& A, const PointRecord& B, double sA, double sB,
                                     const CoreContext& context);

}  // namespace mthΤοπογραφία
