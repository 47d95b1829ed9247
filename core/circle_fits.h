#pragma once
// Least-squares fits of a circle to measured points, with a given radius (the centre
// unknown) or an unknown radius. Each call makes one linearised step from the centre
// (and radius) of the previous step; the caller repeats it until the results settle.
// Each point's equation is radial, linearised at the approximate centre and divided
// by twice the point's distance from it, so that its misclosure is close to the
// radial gap. The residuals are those gaps after the step, positive outside.
//
// The Y list must be at least as long as the X list. An unexpected failure (too few
// points, a point at the approximate centre, a singular system for the given radius)
// is reported once through the context's message sink and gives the empty value.

#include "core/adjustment_outcome.h"
#include "core/core_context.h"

#include <vector>

namespace mthΣυνορθώσεις {

struct CircleFitResult_R_known {
    double Xc = 0.0;
    double Yc = 0.0;
    double sigma0Squared = 0.0;
    double sigmaXc = 0.0;
    double sigmaYc = 0.0;
    std::vector<double> residuals;
};

struct CircleFitResult_R_UnKnown {
    double Xc = 0.0;
    double Yc = 0.0;
    double R = 0.0;
    double sigma0Squared = 0.0;
    double sigmaXc = 0.0;
    double sigmaYc = 0.0;
    double sigmaR = 0.0;
    std::vector<double> residuals;
};

AdjustmentOutcome<CircleFitResult_R_known> Circular_Fit_R_known(const std::vector<double>& X,
                                                                const std::vector<double>& Y, double ApproxXc,
                                                                double ApproxYc, double Radius,
                                                                const CoreContext& context);

// FitFailure (nothing reported) when the normal equations are singular.
AdjustmentOutcome<CircleFitResult_R_UnKnown> Circular_Fit_R_UnKnown(const std::vector<double>& X,
                                                                    const std::vector<double>& Y, double ApproxXc,
                                                                    double ApproxYc, double ApproxRadius,
                                                                    const CoreContext& context);

}  // namespace mthΣυνορθώσεις
