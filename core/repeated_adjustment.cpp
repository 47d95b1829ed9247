/*
 * Repeats a point adjustment until its rounded coordinates stand still, and swaps steps of a
 * FitSteps set for the length of a scope.
 */
#include "core/repeated_adjustment.h"

#include "core/number_text.h"

#include <cmath>

namespace adjustment {

bool Same_Rounded(double a, double b, int decimals)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    // Nearness is not enough: at 4 decimals 1.00004 and 1.00006 round to 1.0000 and 1.0001, so
    // they differ.
    return number_text::Number_To_Text(a, decimals) == number_text::Number_To_Text(b, decimals);
}

}  // namespace adjustment

namespace mthΣυνορθώσεις {

adjustment::Repeated<PointFitResult> Repeat_Point_Step(const FitSteps::PointStep& step, const Points& X,
                                                       const Points& Y, const Points& Observations,
                                                       const PointRecord& Approximate, const CoreContext& context)
{
    // Both lambdas share this copy by reference: one computes from it, the other moves it after
    // comparing.
    PointRecord start = Approximate;
    return adjustment::Repeat_Step<PointFitResult>(
        [&] { return step(X, Y, Observations, start, context); },
        [&](const PointFitResult& r) {
            if (adjustment::Same_Rounded(r.X, start.X, kSettledPointDecimals)
                && adjustment::Same_Rounded(r.Y, start.Y, kSettledPointDecimals))
                return true;
            start.X = r.X;
            start.Y = r.Y;
            return false;
        },
        context.Iterate_Adjustments);
}

// previous_ copies the whole set before replace runs; steps must outlive this object, whose
// destructor writes to it.
ScopedFitSteps::ScopedFitSteps(FitSteps& steps, const std::function<void(FitSteps&)>& replace)
    : steps_(steps), previous_(steps)
{
    replace(steps_);
}

ScopedFitSteps::~ScopedFitSteps() { steps_ = previous_; }

}  // namespace mthΣυνορθώσεις
