/*
 * Plans the hatched wall band of a building as plain coordinates. The entry function refuses
 * unusable input, then takes the ring path or the open path. Both first drop repeated points and
 * straight corners, then shift the remaining walls sideways by the band width and intersect
 * neighbouring shifts to get the inner corners. A failure comes back as text in the result, whose
 * lists may already be partly filled by then, so a caller must test the error before using them.
 */
#include "exchange/cad/tools/building_band.h"

#include <cmath>
#include <optional>

namespace cad_tools {
namespace {

// Relative tolerance for collinear walls and coincident picks.
constexpr double kCollinear = 1e-12;

struct Vec {
    double x = 0, y = 0;
};

Vec minus(const BandPoint& a, const BandPoint& b)
{
    return {a.x - b.x, a.y - b.y};
}

double cross(const Vec& a, const Vec& b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y;
}

double length(const Vec& v)
{
    return std::hypot(v.x, v.y);
}

bool finite(const BandPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A wall's parallel at the band width, on its inner side: a point and the direction.
struct Offset {
    BandPoint at;
    Vec direction;
};

// The two points must differ, since the direction is divided by their distance; dropping repeats
// beforehand ensures it. A wall from (0,0) to (10,0) with width 2 is shifted to start at (0,2)
// when the inside is left, at (0,-2) when it is right.
Offset offsetOf(const BandPoint& from, const BandPoint& to, double width, bool insideLeft)
{
    const Vec d = minus(to, from);
    const double len = length(d);
    const Vec unit{d.x / len, d.y / len};
    const Vec normal = insideLeft ? Vec{-unit.y, unit.x} : Vec{unit.y, -unit.x};
    return {{from.x + width * normal.x, from.y + width * normal.y}, unit};
}

// Walks from a.at along a's direction until it hits b's line. With a at (0,2) going (1,0) and b at
// (8,0) going (0,1), t is 8 and the corner (8,2).
std::optional<BandPoint> meet(const Offset& a, const Offset& b)
{
    const double denominator = cross(a.direction, b.direction);
    // Both directions have length 1, so this is the sine of the angle between them and the limit
    // does not depend on wall length. Straight corners are already merged, so what fails here is a
    // wall doubling back on the one before.
    if (std::abs(denominator) <= kCollinear)
        return std::nullopt;
    const double t = cross(minus(b.at, a.at), b.direction) / denominator;
    BandPoint p{a.at.x + t * a.direction.x, a.at.y + t * a.direction.y};
    if (!finite(p))
        return std::nullopt;
    return p;
}

// Drops repeated consecutive points (a ring also its closing repeat).
std::vector<BandPoint> withoutRepeats(const std::vector<BandPoint>& points, bool ring)
{
    std::vector<BandPoint> kept;
    for (const BandPoint& p : points)
        if (kept.empty() || !(p == kept.back()))
            kept.push_back(p);
    // The closing repeat must go because the last wall is formed by wrapping round to the first
    // point; kept, it would make a wall of no length.
    while (ring && kept.size() > 1 && kept.front() == kept.back())
        kept.pop_back();
    return kept;
}

// Whether the corner at b between the walls a–b and b–c is no corner at all (the two
// walls run on in the same direction).
bool straightOn(const BandPoint& a, const BandPoint& b, const BandPoint& c)
{
    const Vec u = minus(b, a);
    const Vec v = minus(c, b);
    // The cross product grows with both lengths, so the tolerance is scaled by them. The positive
    // dot product keeps a reversal, which is also collinear, from being merged away.
    return std::abs(cross(u, v)) <= kCollinear * length(u) * length(v) && dot(u, v) > 0;
}

std::vector<BandPoint> withoutStraightCorners(std::vector<BandPoint> points, bool ring)
{
    bool changed = true;
    while (changed && points.size() >= 3) {
        changed = false;
        const std::size_t n = points.size();
        // An open path keeps its two ends. An erased point changes its neighbours' corners and
        // invalidates the references, so the scan starts afresh after each removal.
        for (std::size_t i = ring ? 0 : 1; i < (ring ? n : n - 1); ++i) {
            const BandPoint& a = points[(i + n - 1) % n];
            const BandPoint& c = points[(i + 1) % n];
            if (straightOn(a, points[i], c)) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
    }
    return points;
}

// Positive for anticlockwise rings: (0,0), (10,0), (10,10), (0,10) gives 100. An empty ring gives
// 0.
double signedArea(const std::vector<BandPoint>& ring)
{
    double twice = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const BandPoint& a = ring[i];
        const BandPoint& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

const char* const kTooFewPicks = "Παρακαλώ επιλέξτε τουλάχιστον 3 σημεία.";
const char* const kNoBand = "Δεν είναι δυνατή η διαγράμμιση: οι κορυφές δεν σχηματίζουν κτίριο.";

BuildingBand ringBand(const std::vector<BandPoint>& picks, double width)
{
    BuildingBand band;
    band.closed = true;
    const auto ring = withoutStraightCorners(withoutRepeats(picks, true), true);
    const double area = signedArea(ring);
    // With no area there is no sign to tell the inner side by.
    if (ring.size() < 3 || !std::isfinite(area) || area == 0) {
        band.error = kNoBand;
        return band;
    }
    const bool insideLeft = area > 0;  // anticlockwise
    const std::size_t n = ring.size();
    std::vector<Offset> walls;
    for (std::size_t i = 0; i < n; ++i)
        walls.push_back(offsetOf(ring[i], ring[(i + 1) % n], width, insideLeft));
    // The inner corner at each pick from the second on, the first pick's last.
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = k % n;
        const auto corner = meet(walls[(i + n - 1) % n], walls[i]);
        if (!corner) {
            band.error = kNoBand;
            return band;
        }
        band.inner.push_back(*corner);
    }
    band.outer = ring;
    return band;
}

BuildingBand openBand(const std::vector<BandPoint>& picks, double width)
{
    BuildingBand band;
    const auto path = withoutStraightCorners(withoutRepeats(picks, false), false);
    if (path.size() < 2) {
        band.error = kNoBand;
        return band;
    }
    const std::size_t n = path.size();
    std::vector<Offset> walls;
    for (std::size_t i = 0; i + 1 < n; ++i)
        walls.push_back(offsetOf(path[i], path[i + 1], width, false));
    // The caps stand at right angles to the first and the last wall.
    band.innerPolyline.push_back(walls.front().at);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const auto corner = meet(walls[i - 1], walls[i]);
        if (!corner) {
            band.error = kNoBand;
            return band;
        }
        band.innerPolyline.push_back(*corner);
    }
    const Offset& last = walls.back();
    // Adds the last wall's sideways shift to its end point. Walls (0,0), (0,10), (10,10) with
    // width 2 give the inner polyline (2,0), (2,8), (10,8).
    band.innerPolyline.push_back(
        {path.back().x + (last.at.x - path[n - 2].x), path.back().y + (last.at.y - path[n - 2].y)});
    band.outer = path;
    band.outer.insert(band.outer.end(), band.innerPolyline.rbegin(), band.innerPolyline.rend());
    return band;
}

}  // namespace

BuildingBand Plan_Building_Band(const std::vector<BandPoint>& picks, double width)
{
    BuildingBand band;
    if (picks.size() < 3) {
        band.error = kTooFewPicks;
        return band;
    }
    for (const BandPoint& p : picks)
        if (!finite(p)) {
            band.error = kNoBand;
            return band;
        }
    if (!std::isfinite(width) || width <= 0) {
        band.error = kNoBand;
        return band;
    }
    band = picks.back() == picks.front() ? ringBand(picks, width) : openBand(picks, width);
    // Finite picks can still overflow in the arithmetic, so the results are checked too.
    for (const auto* list : {&band.outer, &band.inner})
        for (const BandPoint& p : *list)
            if (!finite(p))
                band.error = kNoBand;
    return band;
}

}  // namespace cad_tools
