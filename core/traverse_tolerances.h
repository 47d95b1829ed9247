#pragma once
// The allowed misclosures of a traverse for a map scale, a terrain and a traverse
// class: k·√N centigrads for N measured angles and c1·√S + c2 metres for a total
// measured length of S metres.

#include <cstdint>

namespace mthΤοπογραφία {

struct TraverseTolerances {
    double angularCentigrads = 0.0;
    double linearMetres = 0.0;
};

// Scale: the denominator of the map scale (200, 500, 1000, 2000 or 5000); Terrain:
// 1 level, 2 inclined; Class: 1 primary, 2 secondary traverse; AngleCount: the number
// of measured angles; TotalLength: the sum of the measured sides in metres. Any other
// scale, terrain or class, and a negative or non-finite count or length, give (0, 0).
TraverseTolerances Όρια_Όδευσης(std::int16_t Scale, std::int16_t Terrain, std::int16_t Class,
                                std::int16_t AngleCount, double TotalLength);

}  // namespace mthΤοπογραφία
