#pragma once
// The point and line records that the computations, the windows and the exchange
// command sets hand to each other.

#include <cstdint>
#include <string>

// A point: X is the easting, Y the northing. Code "False" marks a computation or
// look-up without a result; "From AutoCAD" marks a point still to be picked.
struct PointRecord {
    double X = 0.0;
    double Y = 0.0;
    std::string Code;
};

inline const std::string kFailedCode = "False";
inline const std::string kFromCadCode = "From AutoCAD";

inline bool isFailed(const PointRecord& p) { return p.Code == kFailedCode; }

// A straight line. Kind 0: y = a·x + b; Kind 1: x = a·y + b.
struct LineRecord {
    double a = 0.0;
    double b = 0.0;
    std::int32_t Kind = 0;
};
