#pragma once
// The boundary and pattern of a HATCH entity, read from its code/value pairs.
//
// The model keeps a hatch's loops as edges: lines and polyline paths as they are,
// arcs and elliptic arcs as curved edges (a polyline's bulge as the arc it stands
// for), a few numbers each whatever their size. A loop with a spline edge cannot be
// kept and is left out. The pattern keeps its style and its definition lines, at most
// kMaxPatternLines of at most kMaxPatternDashes dash items each. Counts in the file
// (of paths, edges, vertices, pattern lines, dashes) only say what follows; nothing is
// set aside for them in advance.

#include "platform/cad/entities.h"

#include <string>
#include <vector>

namespace cad::dxf {

class HatchReader {
public:
    // The pairs of the entity after its "0 HATCH", each value already known to be of
    // its code's type. Layer, colour and plane are the caller's.
    void pair(int code, const std::string& value);
    // Ends the last loop; call once after the last pair.
    void finish();

    const std::string& patternName() const { return patternName_; }
    bool solid() const { return solid_; }
    double patternAngle() const { return angleDegrees_; }  // degrees
    double patternScale() const { return scale_; }
    // Its style and definition lines, as the file gives them; none for a solid fill.
    const HatchPattern& pattern() const { return pattern_; }
    // Pattern lines or dash items past the bounds were left out.
    bool patternCut() const { return patternCut_; }
    // The loops kept, in file order (their `outer` flags unset: see externalFlags).
    const std::vector<HatchLoop>& loops() const { return loops_; }
    std::vector<HatchLoop> takeLoops() { return std::move(loops_); }
    // Per kept loop: its path carries the "external" flag (1).
    const std::vector<bool>& externalFlags() const { return external_; }
    // Loops left out because an edge is a spline.
    int splineLoops() const { return splineLoops_; }

private:
    enum class Stage { Head, Paths, Pattern, Seeds };
    enum class EdgeKind { None, Line, Arc, Ellipse, Spline };
    struct Edge {
        EdgeKind kind = EdgeKind::None;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start and end, or centre and axis end
        double radius = 0;                      // of an arc; axis ratio of an ellipse
        double start = 0, end = 360;            // degrees
        bool ccw = true;
    };
    struct Vertex {
        double x = 0, y = 0, bulge = 0;
    };

    void pathPair(int code, const std::string& value);
    void edgePair(int code, const std::string& value);
    void startPath(int flags);
    void endEdge();
    void endPath();
    // A curved edge from its centre, axis, ratio and angles as read; left out where
    // these give no curve.
    void addCurve(HatchCurve curve);
    void addBulge(const Vertex& from, const Vertex& to);
    void patternPair(int code, const std::string& value);

    Stage stage_ = Stage::Head;
    std::string patternName_;
    bool solid_ = false;
    double angleDegrees_ = 0.0;
    double scale_ = 1.0;
    HatchPattern pattern_;
    bool lineKept_ = false;  // the pattern line being read is kept
    bool patternCut_ = false;

    bool inPath_ = false;
    bool polyline_ = false;
    bool verticesStarted_ = false;
    bool pathDataDone_ = false;  // the path's source objects follow
    bool spline_ = false;
    std::vector<Vertex> vertices_;
    Edge edge_;
    HatchLoop loop_;
    std::vector<HatchLoop> loops_;
    bool pathExternal_ = false;
    std::vector<bool> external_;
    int splineLoops_ = 0;
};

}  // namespace cad::dxf
