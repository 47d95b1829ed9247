#pragma once
// The wall band of a building outline: the user picks the corners (clockwise), and a
// band of a set width along the inside of the walls is hatched. A closed outline (the
// last pick on the first) gives a ring between the outline and the inner polygon; an
// open one a band along the picked walls, closed by caps at right angles to the
// first and the last wall. No widget and no drawing here.
//
//     const auto band = cad_tools::Plan_Building_Band(picks, 2.0);
//     if (band.error.empty()) { /* band.outer, band.inner */ }

#include <string>
#include <vector>

namespace cad_tools {

struct BandPoint {
    double x = 0;
    double y = 0;
    bool operator==(const BandPoint&) const = default;
};

struct BuildingBand {
    bool closed = false;
    // Closed: the outline and the inner polygon, each a ring (the last vertex joins
    // the first). Open: `outer` is the whole boundary of the band, the picked walls
    // followed by the inner polyline back to the start; `inner` is empty.
    std::vector<BandPoint> outer;
    std::vector<BandPoint> inner;
    // The inner polyline of an open outline, from the start cap to the end cap.
    std::vector<BandPoint> innerPolyline;
    std::string error;  // why no band can be built; empty when it can
};

// The picks as they came. The outline is closed when the last pick equals the first
// exactly. Repeated consecutive picks are dropped and the corners between collinear
// walls merged. The band of a closed outline goes inside whatever the picking
// direction (by the sign of its area); that of an open one to the right of the
// direction of travel, the inside of walls picked clockwise.
BuildingBand Plan_Building_Band(const std::vector<BandPoint>& picks, double width);

}  // namespace cad_tools
