#pragma once
// Adjustments that make one linearised step per call and are repeated from the
// values of the previous step until the rounded results stop changing: the bound on
// the passes, the loop, and the steps themselves as one replaceable value (FitSteps),
// so that a test can put in a step that never settles.
//
//     double a0 = approximate;
//     const auto run = adjustment::Repeat_Step<LinePairFitResult>(
//         [&] { return steps.perpendicular(X1, Y1, X2, Y2, a0, context); },
//         [&](const LinePairFitResult& r) {
//             if (Same_Rounded(a0, r.a1, 9)) return true;   // settled
//             a0 = r.a1;                                    // the next pass starts here
//             return false;
//         },
//         context.Iterate_Adjustments);
//     if (run.end != adjustment::RepeatEnd::Settled) … tell the user, keep what was shown …

#include "core/adjustment_outcome.h"
#include "core/circle_fits.h"
#include "core/core_context.h"
#include "core/line_fits.h"
#include "core/multiple_intersection_resection.h"
#include "core/records.h"

#include <functional>
#include <optional>
#include <vector>

namespace adjustment {

// No adjustment is repeated more often than this.
inline constexpr int kMaxPasses = 1000;

enum class RepeatEnd {
    Settled,     // a pass ended where it started (or one pass, when not repeating)
    NoSolution,  // a pass gave FitFailure
    Failed,      // a pass gave the empty value: the routine has reported it
    Unsettled,   // the bound was reached without settling
};

template <typename Result>
struct Repeated {
    RepeatEnd end = RepeatEnd::Failed;
    std::optional<Result> result;  // the settled pass's result
    int passes = 0;
};

// Calls step() and hands each result to settled(), which answers whether the pass
// ended where it started and otherwise takes the result as the next start; stops at
// the first pass without a result. With repeat false one pass is the result.
template <typename Result, typename Step, typename Settled>
Repeated<Result> Repeat_Step(Step&& step, Settled&& settled, bool repeat, int maxPasses = kMaxPasses)
{
    Repeated<Result> run;
    while (run.passes < maxPasses) {
        ++run.passes;
        const AdjustmentOutcome<Result> outcome = step();
        if (outcome.isFitFailure()) {
            run.end = RepeatEnd::NoSolution;
            return run;
        }
        if (!outcome.hasResult()) {
            run.end = RepeatEnd::Failed;
            return run;
        }
        if (!repeat || settled(outcome.result())) {
            run.end = RepeatEnd::Settled;
            run.result = outcome.result();
            return run;
        }
    }
    run.end = RepeatEnd::Unsettled;
    return run;
}

// Whether a and b agree when both are rounded to the decimals, halves to the even
// neighbour as the program rounds; exact on the decimal digits, so that large
// coordinates neither overflow nor lose the comparison. Non-finite values never agree.
bool Same_Rounded(double a, double b, int decimals);

}  // namespace adjustment

namespace mthΣυνορθώσεις {

using Points = std::vector<double>;

// The stepped fits and point adjustments as the windows call them.
struct FitSteps {
    // Known X, known Y, the observations and the approximate point M.
    using PointStep = std::function<AdjustmentOutcome<PointFitResult>(
        const Points& X, const Points& Y, const Points& Observations, const PointRecord& Approximate,
        const CoreContext& context)>;
    PointStep resectionByDistances = Οπισθοτομία_Πλευρές;
    PointStep resectionByAngles = Οπισθοτομία_Γωνίες;
    PointStep intersectionByAngles = Εμπροσθοτομία_Γωνίες;
    std::function<AdjustmentOutcome<LinePairFitResult>(const Points& X1, const Points& Y1, const Points& X2,
                                                       const Points& Y2, double ApproxSlope, double ApproxIntercept,
                                                       double Distance, const CoreContext& context)>
        parallelAtDistance = Parallel_Fit_Distance;
    std::function<AdjustmentOutcome<LinePairFitResult>(const Points& X1, const Points& Y1, const Points& X2,
                                                       const Points& Y2, double ApproxSlope,
                                                       const CoreContext& context)>
        perpendicular = Perpendicular_Fit;
    std::function<AdjustmentOutcome<CircleFitResult_R_known>(const Points& X, const Points& Y, double ApproxXc,
                                                             double ApproxYc, double Radius,
                                                             const CoreContext& context)>
        circleKnownRadius = Circular_Fit_R_known;
    std::function<AdjustmentOutcome<CircleFitResult_R_UnKnown>(const Points& X, const Points& Y, double ApproxXc,
                                                               double ApproxYc, double ApproxRadius,
                                                               const CoreContext& context)>
        circleUnknownRadius = Circular_Fit_R_UnKnown;
};

// The coordinates of M are compared to this many decimals of the metre between passes.
inline constexpr int kSettledPointDecimals = 4;

// Repeats a point step from the approximate point M, each pass from the M of the
// pass before, until a pass ends where it started (both coordinates rounded to
// kSettledPointDecimals), within adjustment::kMaxPasses passes; one pass when the
// context's Iterate_Adjustments is off.
adjustment::Repeated<PointFitResult> Repeat_Point_Step(const FitSteps::PointStep& step, const Points& X,
                                                       const Points& Y, const Points& Observations,
                                                       const PointRecord& Approximate, const CoreContext& context);

// Replaces steps of a set for the lifetime of the object and restores the previous
// ones; tests put in steps that never settle or have no solution.
//     ScopedFitSteps steps(window.Repeated_Steps(), [](FitSteps& s) { s.perpendicular = …; });
class ScopedFitSteps {
public:
    ScopedFitSteps(FitSteps& steps, const std::function<void(FitSteps&)>& replace);
    ~ScopedFitSteps();
    ScopedFitSteps(const ScopedFitSteps&) = delete;
    ScopedFitSteps& operator=(const ScopedFitSteps&) = delete;

private:
    FitSteps& steps_;
    FitSteps previous_;
};

}  // namespace mthΣυνορθώσεις
