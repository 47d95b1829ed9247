#pragma once
// One linearised least-squares step that fixes a new point M from several known
// points: the multiple forward intersection by angles, the multiple resection by
// angles and the multiple resection by distances. From an approximate M each routine
// forms the observation equations in dX and dY, solves the 2 × 2 normal equations and
// returns the improved point with σ0², σX, σY and the residuals. The caller repeats
// the step with the returned point until the results settle.
//
// Angles are in the user's angle unit (AngleUnit); every angular misclosure is taken
// into one half circle on either side of 0. σ0² and the angle residuals are in the
// angle unit; σX and σY in metres (σ0 taken to radians for them). All observations
// have equal weight. An unexpected failure (lists too short, no redundancy, M on a
// known point, a singular intersection) is reported once through
// the context's message sink and gives the empty value; the two resections return
// FitFailure, without a report, when their normal equations are singular.

#include "core/adjustment_outcome.h"
#include "core/core_context.h"
#include "core/records.h"

#include <vector>

namespace mthΣυνορθώσεις {

struct PointFitResult {
    double X = 0.0;  // M after the step
    double Y = 0.0;
    double sigma0Squared = 0.0;
    double sigmaX = 0.0;
    double sigmaY = 0.0;
    std::vector<double> residuals;  // one per observation, in their order
};

// Known points P0 … Pn−1 and 2n angles: element 2i is the angle at Pi from the
// previous point (cyclically, Pn−1 before P0) to M, element 2i + 1 the angle at Pi
// from M to the next point. Residuals: observed minus adjusted, in the angle unit.
AdjustmentOutcome<PointFitResult> Εμπροσθοτομία_Γωνίες(const std::vector<double>& knownX,
                                                       const std::vector<double>& knownY,
                                                       const std::vector<double>& angles,
                                                       const PointRecord& approximate, const CoreContext& context);

// Known points P0 … Pn−1 and n − 1 angles at M: element d is the clockwise angle from
// Pd to Pd+1. Residuals: −100 × (observed minus adjusted), hundredths of the unit.
AdjustmentOutcome<PointFitResult> Οπισθοτομία_Γωνίες(const std::vector<double>& knownX,
                                                     const std::vector<double>& knownY,
                                                     const std::vector<double>& angles,
                                                     const PointRecord& approximate, const CoreContext& context);

// Known points P0 … Pn−1 and n distances from M, in metres. Residuals: adjusted minus
// observed, in metres.
AdjustmentOutcome<PointFitResult> Οπισθοτομία_Πλευρές(const std::vector<double>& knownX,
                                                      const std::vector<double>& knownY,
                                                      const std::vector<double>& distances,
                                                      const PointRecord& approximate, const CoreContext& context);

}  // namespace mthΣυνορθώσεις
