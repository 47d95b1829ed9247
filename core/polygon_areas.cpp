#include "core/polygon_areas.h"

#include "core/angle_units.h"

#include <cmath>

namespace mthΓεωμετρία {

double Εμβαδό_Ορθογώνιες(const std::vector<PointRecord>& points)
{
    const std::size_t count = points.size();
    if (count < 3)
        return 0.0;
    // X relative to the first vertex: the sum is the same, but grid coordinates
    // keep their digits.
    const double originX = points.front().X;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& previous = points[(i + count - 1) % count];
        const auto& next = points[(i + 1) % count];
        const double term = (previous.Y - next.Y) * (points[i].X - originX);
        if (std::isfinite(term))  // a term that overflows adds nothing
            sum += term;
    }
    return std::fabs(sum / 2.0);
}

double Εμβαδό_Πολικές(const std::vector<PointRecord>& points, const CoreContext& context)
{
    const std::size_t count = points.size();
    if (count < 3)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& here = points[i];
        const auto& next = points[(i + 1) % count];
        const double term = here.X * next.X * std::sin(mthΜαθηματικά::Σε_Ακτίνια(next.Y - here.Y, context));
        if (std::isfinite(term))
            sum += term;
    }
    return std::fabs(sum / 2.0);
}

}  // namespace mthΓεωμετρία
