#include "platform/cad/dxf_hatch_reader.h"

#include "platform/cad/dxf_codec.h"

#include <algorithm>
#include <cmath>

namespace cad::dxf {

namespace {

constexpr double kDegToRad = M_PI / 180.0;
// A bulge this small stands for an arc that no drawing tells from its chord; its
// centre would lie beyond what doubles place well.
constexpr double kStraightBulge = 1e-9;

double real(const std::string& value) { return parseReal(value).value_or(0.0); }
long long integer(const std::string& value) { return parseInteger(value).value_or(0); }
// A whole number of a known set, or what stands for the numbers outside it.
int withinRange(long long number, int low, int high, int otherwise)
{
    return number >= low && number <= high ? static_cast<int>(number) : otherwise;
}

// An edge whose numbers give no curve has no shape to draw and is not kept. One that
// is keeps its angles as the file gives them, unless they are so large that they must
// be reduced: a whole circle stays 0 to 360, not 0 to 0.
bool keepable(HatchCurve& curve)
{
    if (!curve.hasShape())
        return false;
    curve.bringAnglesNearZero();
    return true;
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
            patternName_ = value;
        else if (code == 70)
            solid_ = integer(value) != 0;
        else if (code == 91)
            stage_ = Stage::Paths;
        else if (code == 92) {  // a path, its count missing or refused
            stage_ = Stage::Paths;
            pathPair(code, value);
        }
        break;
    case Stage::Pattern: patternPair(code, value); break;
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
    // A solid fill has no pattern lines to draw; any a file gives it are not written.
    if (solid_)
        pattern_.lines.clear();
}

void HatchReader::patternPair(int code, const std::string& value)
{
    HatchPatternLine* const line = lineKept_ ? &pattern_.lines.back() : nullptr;
    switch (code) {
    case 52: angleDegrees_ = real(value); break;
    case 41: scale_ = real(value); break;
    // An unknown style fills as the usual one; an unknown type is taken as predefined.
    case 75: pattern_.style = withinRange(integer(value), 0, 2, 0); break;
    case 76: pattern_.type = withinRange(integer(value), 0, 2, 1); break;
    case 77: pattern_.doubled = integer(value) != 0; break;
    case 53:
        // A definition line starts with its angle.
        lineKept_ = pattern_.lines.size() < kMaxPatternLines;
        patternCut_ |= !lineKept_;
        if (lineKept_)
            pattern_.lines.push_back({real(value), 0.0, 0.0, 0.0, 0.0, {}});
        break;
    case 43:
        if (line)
            line->baseX = real(value);
        break;
    case 44:
        if (line)
            line->baseY = real(value);
        break;
    case 45:
        if (line)
            line->offsetX = real(value);
        break;
    case 46:
        if (line)
            line->offsetY = real(value);
        break;
    case 49:
        if (line && line->dashes.size() < kMaxPatternDashes)
            line->dashes.push_back(real(value));
        else if (line)
            patternCut_ = true;
        break;
    case 98: stage_ = Stage::Seeds; break;
    default: break;
    }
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
    loop_ = HatchLoop{};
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

void HatchReader::addCurve(HatchCurve curve)
{
    if (!keepable(curve))
        return;
    const Point3 at = curve.startPoint();
    if (!isFinitePoint(at))
        return;
    curve.from = loop_.vertices.size();
    loop_.vertices.push_back(at);
    loop_.curves.push_back(curve);
}

void HatchReader::endEdge()
{
    const Edge edge = edge_;
    edge_ = Edge{};
    HatchCurve curve;
    curve.centre = {edge.x1, edge.y1, 0.0};
    curve.start = edge.start;
    curve.end = edge.end;
    curve.ccw = edge.ccw;
    switch (edge.kind) {
    case EdgeKind::Line: loop_.vertices.push_back({edge.x1, edge.y1, 0.0}); break;
    case EdgeKind::Arc:
        curve.majorX = edge.radius;
        addCurve(curve);
        break;
    case EdgeKind::Ellipse:
        // The end of the major axis relative to the centre, and the minor axis as a
        // share of it.
        curve.majorX = edge.x2;
        curve.majorY = edge.y2;
        curve.ratio = edge.radius;
        curve.circular = false;
        addCurve(curve);
        break;
    case EdgeKind::Spline: spline_ = true; break;
    case EdgeKind::None: break;
    }
}

void HatchReader::addBulge(const Vertex& from, const Vertex& to)
{
    loop_.vertices.push_back({from.x, from.y, 0.0});
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::hypot(dx, dy);
    if (!(std::abs(from.bulge) > kStraightBulge) || chord == 0.0 || !std::isfinite(from.bulge) ||
        !std::isfinite(chord))
        return;
    // The bulge is the tangent of a quarter of the arc's angle, positive anticlockwise.
    const double sweep = 4.0 * std::atan(from.bulge);
    const double toCentre = chord / 2.0 / std::tan(sweep / 2.0);
    HatchCurve arc;
    arc.centre = {(from.x + to.x) / 2.0 - dy / chord * toCentre, (from.y + to.y) / 2.0 + dx / chord * toCentre, 0.0};
    arc.majorX = std::hypot(from.x - arc.centre.x, from.y - arc.centre.y);
    arc.ccw = sweep > 0.0;
    // A clockwise arc's angles are stored mirrored.
    const double first = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x) / kDegToRad;
    arc.start = arc.ccw ? first : -first;
    arc.end = arc.start + std::abs(sweep) / kDegToRad;
    if (!keepable(arc))
        return;
    arc.from = loop_.vertices.size() - 1;
    loop_.curves.push_back(arc);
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
    if (loop_.vertices.size() >= 3 || (!loop_.vertices.empty() && !loop_.curves.empty())) {
        loops_.push_back(std::move(loop_));
        external_.push_back(pathExternal_);
    }
    loop_ = HatchLoop{};
}

}  // namespace cad::dxf
