#pragma once
// The point and line records that the computations, the windows and the exchange
// command sets hand to each other, and the result shapes of the geometry routines.
//
// A routine that may find no point, line or circle returns a std::optional of its
// result shape: the absence is part of the type, so a failed computation can never
// be read as a point at (0, 0). Where a window or a sheet keeps the old record form
// of a failure, asRecord gives the point (0, 0) with the Code "False".

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// A point: X is the easting, Y the northing. In the record form of a failed
// computation (failedPoint) the Code is "False"; the point reader never marks
// anything through the Code (point_text.h).
struct PointRecord {
    double X = 0.0;
    double Y = 0.0;
    std::string Code;

    friend bool operator==(const PointRecord&, const PointRecord&) = default;
};

inline const std::string kFailedCode = "False";

inline bool isFailed(const PointRecord& p) { return p.Code == kFailedCode; }

// The record form of "no point": (0, 0) with the Code "False".
inline PointRecord failedPoint() { return PointRecord{0.0, 0.0, kFailedCode}; }

// A computed point, or none (a forward intersection or resection without a
// solution, two parallel lines).
using PointResult = std::optional<PointRecord>;

// The point, or the record form of "no point".
inline PointRecord asRecord(const PointResult& result) { return result ? *result : failedPoint(); }

// Two computed points in the order their routine states, read by index: element 0
// is (X1, Y1), element 1 is (X2, Y2); a solution's Codes are empty. None when the
// figures do not meet.
using PointPair = std::array<PointRecord, 2>;
using PointPairResult = std::optional<PointPair>;

// A straight line. Kind 0: y = a·x + b; Kind 1: x = a·y + b. A vertical line is
// Kind 1 with a = 0, a horizontal one Kind 0 with a = 0.
struct LineRecord {
    double a = 0.0;
    double b = 0.0;
    std::int32_t Kind = 0;

    friend bool operator==(const LineRecord&, const LineRecord&) = default;
};

// A circle: centre (Xc, Yc) and radius R.
struct CircleRecord {
    double Xc = 0.0;
    double Yc = 0.0;
    double R = 0.0;
};

// The circle through three points, or none when they lie on one line.
using CircleResult = std::optional<CircleRecord>;
