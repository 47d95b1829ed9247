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
// An unexpected failure is reported once through the context's message sink and gives the
// empty value.

#include "core/adjustment_outcome.h"
#include "core/core_context.h"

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
AdjustmentOutcome<LineFitResult> Linear_Fit(const std::vector<double>& X, const std::vector<double>& Y,
                                            const CoreContext& context);

// Two parallel lines, set 1 on line 1 and set 2 on line 2, with a common slope.
AdjustmentOutcome<LinePairFitResult> Parallel_Fit(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                  const std::vector<double>& X2, const std::vector<double>& Y2,
                                                  const CoreContext& context);

// One linearised step for two parallel lines at the perpendicular distance
// `Distance` (positive when line 2 lies on the side of greater y), from the slope and
// intercept of line 1 of the previous step. FitFailure when the normal equations are
// singular (every X of set 1 and every shifted X of set 2 alike).
AdjustmentOutcome<LinePairFitResult> Parallel_Fit_Distance(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                           const std::vector<double>& X2, const std::vector<double>& Y2,
                                                           double ApproxSlope, double ApproxIntercept, double Distance,
                                                           const CoreContext& context);

// One linearised step for two perpendicular lines from the slope of line 1 of the
// previous step, which must not be 0. σb1 and σb2 are the standard errors of the two
// intercepts.
AdjustmentOutcome<LinePairFitResult> Perpendicular_Fit(const std::vector<double>& X1, const std::vector<double>& Y1,
                                                       const std::vector<double>& X2, const std::vector<double>& Y2,
                                                       double ApproxSlope, const CoreContext& context);

// ---- Perpendicular walls along the axes
//
// With line 1 along an axis the perpendicular step has no slope to start from (0) or
// one so small that the step cannot reach the other side of 0. Such walls are fitted
// in turned axes, where line 1 runs at 50 grads, and turned back:
//
//     const TurnedAxes axes{X1[0], Y1[0], kHalfRightAngle};
//     const auto t1 = Turn_Points(axes, X1, Y1), t2 = Turn_Points(axes, X2, Y2);
//     … repeat Perpendicular_Fit(t1.X, t1.Y, t2.X, t2.Y, a0) from a0 = Turn_Slope(axes, approximate a) …
//     const auto lines = Turn_Back_Perpendicular(last, axes, X1, Y1, X2, Y2);

// Axes turned counter-clockwise by Angle (radians) about (OriginX, OriginY): a point's
// coordinates in them are x' = Δx·cos + Δy·sin, y' = −Δx·sin + Δy·cos.
struct TurnedAxes {
    double OriginX = 0.0;
    double OriginY = 0.0;
    double Angle = 0.0;
};

// 50 grads.
inline constexpr double kHalfRightAngle = 0.78539816339744830962;

struct PointLists {
    std::vector<double> X;
    std::vector<double> Y;
};

// The points' coordinates in the turned axes.
PointLists Turn_Points(const TurnedAxes& axes, const std::vector<double>& X, const std::vector<double>& Y);

// The slope in the turned axes of a line of slope a in the axes of the points as given.
double Turn_Slope(const TurnedAxes& axes, double slope);

// A Perpendicular_Fit result of the turned points, in the axes of the points as given of the points
// given: line 1 as y = a1·x + b1 and line 2 as x = a2·y + b2 (so a2 = −a1), σa the
// standard error of both slopes, σb1 and σb2 those of the two intercepts; σ0² and
// the distances as they were. Empty, after the report, when a line turned back has no
// slope in its form (line 1 turned to the vertical).
AdjustmentOutcome<LinePairFitResult> Turn_Back_Perpendicular(const LinePairFitResult& turned, const TurnedAxes& axes,
                                                             const std::vector<double>& X1,
                                                             const std::vector<double>& Y1,
                                                             const std::vector<double>& X2,
                                                             const std::vector<double>& Y2, const CoreContext& context);

}  // namespace mthΣυνορθώσεις
