#pragma once
// Adjustments that make one linearised step per call and are repeated by their
// caller from the values of the previous step until the rounded results stop
// changing: the bound on the passes, the loop, and the steps themselves behind one
// replaceable entry, so that a test can put in a step that never settles.
//
//     double a0 = approximate;
//     const auto run = adjustment::Repeat_Step<LinePairFitResult>(
//         [&] { return Repeated_Steps().perpendicular(X1, Y1, X2, Y2, a0); },
//         [&](const LinePairFitResult& r) {
//             if (Same_Rounded(a0, r.a1, 9)) return true;   // settled
//             a0 = r.a1;                                    // the next pass starts here
//             return false;
//         },
//         ProgramSettings().Iterate_Adjustments);
//     if (run.end != adjustment::RepeatEnd::Settled) … tell the user, keep what was shown …

#include "core/adjustment_outcome.h"
#include "core/circle_fits.h"
#include "core/line_fits.h"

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

// The stepped fits as the windows call them.
struct FitSteps {
    std::function<AdjustmentOutcome<LinePairFitResult>(const Points& X1, const Points& Y1, const Points& X2,
                                                       const Points& Y2, double ApproxSlope, double ApproxIntercept,
                                                       double Distance)>
        parallelAtDistance = Parallel_Fit_Distance;
    std::function<AdjustmentOutcome<LinePairFitResult>(const Points& X1, const Points& Y1, const Points& X2,
                                                       const Points& Y2, double ApproxSlope)>
        perpendicular = Perpendicular_Fit;
    std::function<AdjustmentOutcome<CircleFitResult_R_known>(const Points& X, const Points& Y, double ApproxXc,
                                                             double ApproxYc, double Radius)>
        circleKnownRadius = Circular_Fit_R_known;
    std::function<AdjustmentOutcome<CircleFitResult_R_UnKnown>(const Points& X, const Points& Y, double ApproxXc,
                                                               double ApproxYc, double ApproxRadius)>
        circleUnknownRadius = Circular_Fit_R_UnKnown;
};

// The steps in force: the fits themselves unless a test has replaced some.
const FitSteps& Repeated_Steps();

// Replaces steps for the lifetime of the object and restores the previous ones.
//     ScopedFitSteps steps([](FitSteps& s) { s.perpendicular = …; });
class ScopedFitSteps {
public:
    explicit ScopedFitSteps(const std::function<void(FitSteps&)>& replace);
    ~ScopedFitSteps();
    ScopedFitSteps(const ScopedFitSteps&) = delete;
    ScopedFitSteps& operator=(const ScopedFitSteps&) = delete;

private:
    FitSteps previous_;
};

}  // namespace mthΣυνορθώσεις
