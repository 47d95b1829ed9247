#include "core/repeated_adjustment.h"

#include "core/number_text.h"

#include <cmath>

namespace adjustment {

bool Same_Rounded(double a, double b, int decimals)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    return number_text::Number_To_Text(a, decimals) == number_text::Number_To_Text(b, decimals);
}

}  // namespace adjustment

namespace mthΣυνορθώσεις {
namespace {

FitSteps& installedSteps()
{
    static FitSteps steps;
    return steps;
}

}  // namespace

const FitSteps& Repeated_Steps() { return installedSteps(); }

ScopedFitSteps::ScopedFitSteps(const std::function<void(FitSteps&)>& replace) : previous_(installedSteps())
{
    replace(installedSteps());
}

ScopedFitSteps::~ScopedFitSteps() { installedSteps() = previous_; }

}  // namespace mthΣυνορθώσεις
