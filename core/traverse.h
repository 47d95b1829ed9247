#pragma once
// Adjustment of a traverse that runs from a known station B (back-sight A) to a known
// station C (fore-sight D): the measured angles and sides are adjusted together by
// three conditions (closure of the bearing, of X and of Y), with unit weights for
// angles in grads and sides in metres. Angles, bearings and angle corrections are in
// grads whatever the user's angle unit; coordinates, sides and their corrections in
// metres. Bearings run clockwise from north.

#include "core/adjustment_outcome.h"
#include "core/core_context.h"
#include "core/records.h"

#include <array>
#include <vector>

namespace mthΣυνορθώσεις {

struct TraverseResult {
    std::vector<double> angleCorrections;  // one per angle, grads
    std::vector<double> sideCorrections;   // one per used side, metres
    double angularMisclosure = 0.0;        // closing bearing minus carried bearing, grads, in (−200, 200]
    double linearMisclosure = 0.0;         // √(wx² + wy²), metres
    std::vector<PointRecord> TraversePoints;  // A, B, the adjusted new stations (empty codes), C, D
};

// KnownPoints: A (back-sight), B (start), C (end), D (fore-sight). Angles: the n + 2
// clockwise angles from the previous point to the next, at B, at the n new stations in
// order and at C; the angle list decides n. Sides: at least n + 1 lengths, side j from
// station j to station j + 1 (station 0 is B, station n + 1 is C); later ones are not
// used.
//
// When A and B, or C and D, coincide the coincident-points message is shown and the
// adjustment stops with the empty value and no further report. Any other failure
// (fewer than two angles, too few sides, a singular system, a non-finite value) is
// reported once through the context's message sink and gives the empty value.
AdjustmentOutcome<TraverseResult> Ζαρμέτη_Όδευσης(const std::array<PointRecord, 4>& KnownPoints,
                                                  const std::vector<double>& Angles,
                                                  const std::vector<double>& Sides, const CoreContext& context);

}  // namespace mthΣυνορθώσεις
