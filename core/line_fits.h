#pragma once
// Least-squares fits of straight lines y = a·x + b to measured points: one line, two
// parallel lines with a free distance or at a given distance, two perpendicular lines.
// A steep line is fitted by the caller with X and Y swapped; nothing is swapped here.
//
// The slopes and intercepts come from the deviations of the points along y (for the
// second set of the perpendicular fit, along x); the residuals reported are
// perpendicular distances and σ0² is their sum of squares over the redundancy.
// Every fit works on coordinates reduced to a centroid and moves the results back, so
// that grid coordinates (hundreds of kilometres) lose nothing to rounding.
//
// The lists are taken as they are: the Y list must be at least as long as its X list.
// An unexpected failure is reported once through messages::Report_Error and gives the
// empty value.

#include "core/adjustment_outcome.h"

#include <vector>

namespace mthΣυνορθώσεις {

struct LineFitResult {
    double a = 0.0;
    double b = 0.0;
    double sigma0Squared = 0.0;
    double sigmaA = 0.0;
    double sigmaB = 0.0;
    std::vector<double> vx;  // residual vector of each point, from its foot on the line
    std::vector<double> vy;  //   to the point: vx = −a·vy
};

struct LinePairFitResult {
    double a1 = 0.0;
    double b1 = 0.0;
    double a2 = 0.0;  // a1 for the parallel fits, −1/a1 for the perpendicular fit
    double b2 = 0.0;
    double sigma0Squared = 0.0;
    double sigmaA = 0.0;
    double sigmaB1 = 0.0;  // σb of the one intercept unknown for Parallel_Fit_Distance
    double sigmaB2 = 0.0;  // 0 for Parallel_Fit_Distance
    std::vector<double> distances1;  // of the points of set 1 from line 1, never negative
    std::vector<double> distances2;  // of the points of set 2 from line 2
};

// One line by ordinary least squares in y; σa and σb are its standard errors.
// FitFailure when all X are equal.
AdjustmentOutcome<LineFitResult> Linear_Fit(const std::vector<double>& X, const std::vector<double>& Y);

// Two parallel lines, set 1 on line 1 and set 2 on line 2, with a common slope.
AdjustmentOutcome<LinePairFitResult> Parallel_Fit(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                  const std::vector<double>& X2, const std::vector<double>& Y2);

// One linearised step for two parallel lines at the perpendicular distance
// `Distance` (positive when line 2 lies on the side of greater y), from the slope and
// intercept of line 1 of the previous step. FitFailure when the normal equations are
// singular (every X of set 1 and every shifted X of set 2 alike).
AdjustmentOutcome<LinePairFitResult> Parallel_Fit_Distance(const std::vector<double>& X1,
                                                           const std::vector<double>& Y1,
                                                           const std::vector<double>& X2,
                                                           const std::vector<double>& Y2, double ApproxSlope,
                                                           double ApproxIntercept, double Distance);

// One linearised step for two perpendicular lines from the slope of line 1 of the
// previous step, which must not be 0.
AdjustmentOutcome<LinePairFitResult> Perpendicular_Fit(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                       const std::vector<double>& X2, const std::vector<double>& Y2,
                                                       double ApproxSlope);

}  // namespace mthΣυνορθώσεις
