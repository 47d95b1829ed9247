/*
 * Picks one coefficient triple by terrain, class and scale and evaluates both limits from it;
 * unusable input yields the zero pair.
 */
#include "core/traverse_tolerances.h"

#include <array>
#include <cmath>

namespace mthΤοπογραφία {
namespace {

struct Coefficients {
    double k, c1, c2;
};

// The position of a scale here is the last index of kTable, so both must keep the same order.
constexpr std::array<std::int16_t, 5> kScales = {200, 500, 1000, 2000, 5000};

// [terrain − 1][class − 1][scale index]
constexpr Coefficients kTable[2][2][5] = {
    {// level ground
     {{1, 0.005, 0.05}, {2, 0.005, 0.05}, {2, 0.01, 0.1}, {2, 0.02, 0.1}, {3, 0.04, 0.2}},
     {{1.5, 0.01, 0.05}, {3, 0.01, 0.05}, {5, 0.02, 0.1}, {5, 0.04, 0.1}, {5, 0.06, 0.2}}},
    {// inclined ground
     {{2, 0.01, 0.1}, {3, 0.01, 0.1}, {5, 0.02, 0.2}, {5, 0.04, 0.2}, {5, 0.06, 0.4}},
     {{3, 0.02, 0.1}, {5, 0.02, 0.1}, {8, 0.04, 0.2}, {8, 0.08, 0.2}, {8, 0.1, 0.4}}},
};

}  // namespace

TraverseTolerances Όρια_Όδευσης(std::int16_t Scale, std::int16_t Terrain, std::int16_t Class,
                                std::int16_t AngleCount, double TotalLength)
{
    if ((Terrain != 1 && Terrain != 2) || (Class != 1 && Class != 2))
        return {};
    // The negated comparison also rejects NaN; zero passes and leaves c2 as the linear limit.
    if (AngleCount < 0 || !(TotalLength >= 0.0) || !std::isfinite(TotalLength))
        return {};
    for (std::size_t s = 0; s < kScales.size(); ++s) {
        if (kScales[s] != Scale)
            continue;
        const Coefficients& c = kTable[Terrain - 1][Class - 1][s];
        // Level, primary, 1:1000, 4 angles, 400 m: 2·√4 = 4 centigrads and 0.01·√400 + 0.1 = 0.3
        // m.
        return {c.k * std::sqrt(static_cast<double>(AngleCount)), c.c1 * std::sqrt(TotalLength) + c.c2};
    }
    return {};
}

}  // namespace mthΤοπογραφία
