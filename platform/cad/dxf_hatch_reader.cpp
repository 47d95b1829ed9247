#include "platform/cad/dxf_hatch_reader.h"

#include "platform/cad/dxf_codec.h"

#include <algorithm>
#include <cmath>

namespace cad::dxf {

namespace {

constexpr double kDegToRad = M_PI / 180.0;
constexpr int kChordsPerTurn = 72;

double real(const std::string& value) { return parseReal(value).value_or(0.0); }
long long integer(const std::string& value) { return parseInteger(value).value_or(0); }

int chordsFor(double sweep)
{
    const double turns = std::min(std::abs(sweep) / (2 * M_PI), 1.0);
    return std::max(1, static_cast<int>(std::ceil(turns * kChordsPerTurn)));
}

// The anticlockwise sweep from one angle to the other, in (0, 360] degrees: a whole
// turn where they meet. Reduced by remainder, so that angles of any size (1e300) cost
// the same.
double sweepDegrees(double from, double to)
{
    double sweep = std::fmod(std::fmod(to, 360.0) - std::fmod(from, 360.0), 360.0);
    if (sweep <= 0.0)
        sweep += 360.0;
    return sweep;
}

}  // namespace

void HatchReader::pair(int code, const std::string& value)
{
    if (stage_ == Stage::Paths) {
        // Codes that only the pattern part uses end the boundary paths.
        const bool patternCode = code == 75 || code == 76 || code == 52 || code == 41 || code == 77 ||
                                 code == 78 || code == 47 || code == 98 || (code >= 450 && code <= 470);
        if (!patternCode) {
            pathPair(code, value);
            return;
        }
        endPath();
        stage_ = Stage::Pattern;
    }
    switch (stage_) {
    case Stage::Head:
        if (code == 2)
            pattern_ = value;
        else if (code == 70)
            solid_ = integer(value) != 0;
        else if (code == 91)
            stage_ = Stage::Paths;
        else if (code == 92) {  // a path, its count missing or refused
            stage_ = Stage::Paths;
            pathPair(code, value);
        }
        break;
    case Stage::Pattern:
        if (code == 52)
            angleDegrees_ = real(value);
        else if (code == 41)
            scale_ = real(value);
        else if (code == 98)
            stage_ = Stage::Seeds;
        break;
    case Stage::Paths:
    case Stage::Seeds:
        break;
    }
}

void HatchReader::finish()
{
    if (stage_ == Stage::Paths)
        endPath();
    stage_ = Stage::Seeds;
}

void HatchReader::startPath(int flags)
{
    endPath();
    inPath_ = true;
    polyline_ = (flags & 2) != 0;
    pathExternal_ = (flags & 1) != 0;
    verticesStarted_ = false;
    pathDataDone_ = false;
    spline_ = false;
    vertices_.clear();
    edge_ = Edge{};
    loop_.clear();
}

void HatchReader::pathPair(int code, const std::string& value)
{
    if (code == 92) {
        startPath(static_cast<int>(integer(value)));
        return;
    }
    if (!inPath_ || pathDataDone_)
        return;  // the path's source objects (330) and anything before the first path
    if (!polyline_) {
        edgePair(code, value);
        return;
    }
    switch (code) {
    case 93: verticesStarted_ = true; break;
    case 10:
        if (verticesStarted_)
            vertices_.push_back({real(value), 0.0, 0.0});
        break;
    case 20:
        if (!vertices_.empty())
            vertices_.back().y = real(value);
        break;
    case 42:
        if (!vertices_.empty())
            vertices_.back().bulge = real(value);
        break;
    case 97: pathDataDone_ = true; break;
    default: break;
    }
}

void HatchReader::edgePair(int code, const std::string& value)
{
    if (code == 72) {
        endEdge();
        switch (integer(value)) {
        case 1: edge_.kind = EdgeKind::Line; break;
        case 2: edge_.kind = EdgeKind::Arc; break;
        case 3: edge_.kind = EdgeKind::Ellipse; break;
        default: edge_.kind = EdgeKind::Spline; break;
        }
        return;
    }
    switch (edge_.kind) {
    case EdgeKind::None:
        if (code == 97)
            pathDataDone_ = true;
        return;
    case EdgeKind::Spline:
        spline_ = true;
        return;  // its own 97 counts fit points: the path goes on until the next 92
    default: break;
    }
    switch (code) {
    case 10: edge_.x1 = real(value); break;
    case 20: edge_.y1 = real(value); break;
    case 11: edge_.x2 = real(value); break;
    case 21: edge_.y2 = real(value); break;
    case 40: edge_.radius = real(value); break;
    case 50: edge_.start = real(value); break;
    case 51: edge_.end = real(value); break;
    case 73: edge_.ccw = integer(value) != 0; break;
    case 97:
        endEdge();
        pathDataDone_ = true;
        break;
    default: break;
    }
}

void HatchReader::addChords(double cx, double cy, double radiusX, double radiusY, double axisAngle, double from,
                            double to, bool ccw)
{
    // Angles of a clockwise edge are stored mirrored: its points lie at the negated angles.
    // An edge whose angles are not numbers has no shape to draw.
    if (!std::isfinite(from) || !std::isfinite(to))
        return;
    const double a1 = std::fmod(from, 360.0) * kDegToRad;
    const double a2 = a1 + sweepDegrees(from, to) * kDegToRad;
    const int n = chordsFor(a2 - a1);
    const double c = std::cos(axisAngle);
    const double s = std::sin(axisAngle);
    for (int i = 0; i < n; ++i) {
        const double t = a1 + (a2 - a1) * i / n;
        const double angle = ccw ? t : -t;
        const double u = radiusX * std::cos(angle);
        const double v = radiusY * std::sin(angle);
        loop_.push_back({cx + u * c - v * s, cy + u * s + v * c, 0.0});
    }
}

void HatchReader::endEdge()
{
    const Edge edge = edge_;
    edge_ = Edge{};
    switch (edge.kind) {
    case EdgeKind::Line: loop_.push_back({edge.x1, edge.y1, 0.0}); break;
    case EdgeKind::Arc: addChords(edge.x1, edge.y1, edge.radius, edge.radius, 0.0, edge.start, edge.end, edge.ccw); break;
    case EdgeKind::Ellipse: {
        // Centre, end of the major axis relative to it, and the minor axis as a share of it.
        const double major = std::hypot(edge.x2, edge.y2);
        addChords(edge.x1, edge.y1, major, major * edge.radius, std::atan2(edge.y2, edge.x2), edge.start, edge.end,
                  edge.ccw);
        break;
    }
    case EdgeKind::Spline: spline_ = true; break;
    case EdgeKind::None: break;
    }
}

void HatchReader::addBulge(const Vertex& from, const Vertex& to)
{
    loop_.push_back({from.x, from.y, 0.0});
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (from.bulge == 0.0 || chord == 0.0 || !std::isfinite(from.bulge))
        return;
    // The bulge is the tangent of a quarter of the arc's angle, positive anticlockwise.
    const double sweep = 4.0 * std::atan(from.bulge);
    const double toCentre = chord / 2.0 / std::tan(sweep / 2.0);
    const double cx = (from.x + to.x) / 2.0 - dy / chord * toCentre;
    const double cy = (from.y + to.y) / 2.0 + dx / chord * toCentre;
    const double radius = std::hypot(from.x - cx, from.y - cy);
    const double start = std::atan2(from.y - cy, from.x - cx);
    const int n = chordsFor(sweep);
    for (int i = 1; i < n; ++i) {
        const double angle = start + sweep * i / n;
        loop_.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0.0});
    }
}

void HatchReader::endPath()
{
    if (!inPath_)
        return;
    inPath_ = false;
    if (polyline_) {
        for (std::size_t i = 0; i < vertices_.size(); ++i)
            addBulge(vertices_[i], vertices_[(i + 1) % vertices_.size()]);
    } else {
        endEdge();
    }
    if (spline_) {
        ++splineLoops_;
        return;
    }
    if (loop_.size() >= 3) {
        loops_.push_back(std::move(loop_));
        external_.push_back(pathExternal_);
    }
    loop_.clear();
}

}  // namespace cad::dxf
