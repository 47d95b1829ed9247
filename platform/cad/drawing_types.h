#pragma once
// Plain values shared by the drawing model, its files and its window: a point in
// drawing units, a bounding box, and the error every refused operation throws.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <cstdint>
#include <string>

namespace cad {

// A point of the drawing. Z is kept but the drawing is plane: every view and every
// computation of the model works in X and Y.
struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    friend bool operator==(const Point3&, const Point3&) = default;
};

// A refused operation of the drawing application: a bad argument, a missing name, a
// member that the selected version does not offer. The callers turn it into a message.
class DrawingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An axis-aligned box in X and Y; empty until a point is added.
struct Extents {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    bool isEmpty() const { return minX > maxX || minY > maxY; }
    // Every side a finite number: false for an empty box, and for one that lies past the
    // range of doubles (content placed by references scaled 1e300 each), which says
    // nothing of where anything is.
    bool isFinite() const
    {
        return std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
    }
    void add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    void add(const Extents& other)
    {
        if (other.isEmpty())
            return;
        add(other.minX, other.minY);
        add(other.maxX, other.maxY);
    }
    bool contains(const Extents& inner) const
    {
        return !inner.isEmpty() && inner.minX >= minX && inner.maxX <= maxX && inner.minY >= minY &&
               inner.maxY <= maxY;
    }
    bool intersects(const Extents& other) const
    {
        return !isEmpty() && !other.isEmpty() && other.minX <= maxX && other.maxX >= minX &&
               other.minY <= maxY && other.maxY >= minY;
    }
};

inline bool isFinitePoint(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Throws unless every coordinate is a finite number.
inline void requireFinitePoint(const Point3& p, const char* what)
{
    if (!isFinitePoint(p))
        throw DrawingError(std::string("Μη έγκυρες συντεταγμένες: ") + what);
}

// Throws unless the value is a finite number greater than zero.
inline void requirePositive(double value, const char* what)
{
    if (!std::isfinite(value) || value <= 0.0)
        throw DrawingError(std::string("Η τιμή πρέπει να είναι θετικός αριθμός: ") + what);
}

// The point rotated about a base point by an angle in radians.
inline Point3 rotatedAbout(const Point3& p, const Point3& base, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = p.x - base.x;
    const double dy = p.y - base.y;
    return {base.x + dx * c - dy * s, base.y + dx * s + dy * c, p.z};
}

// Where block content lands in the drawing: X and Y by an affine map (a reference's
// scale, rotation and insertion point, and those of the references around it), Z by
// a scale and an offset.
struct Placement {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;  // x' = a x + c y + e, y' = b x + d y + f
    double zScale = 1.0, zOffset = 0.0;

    Point3 apply(const Point3& p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f, zScale * p.z + zOffset}; }
    // This placement followed by an outer one.
    Placement within(const Placement& outer) const
    {
        return {outer.a * a + outer.c * b,         outer.b * a + outer.d * b,
                outer.a * c + outer.c * d,         outer.b * c + outer.d * d,
                outer.a * e + outer.c * f + outer.e, outer.b * e + outer.d * f + outer.f,
                outer.zScale * zScale,             outer.zScale * zOffset + outer.zOffset};
    }
    // The direction a line along X takes, in radians.
    double rotation() const { return std::atan2(b, a); }
    // How much a length along X, and one along Y, grows.
    double scale() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
    // The box that holds the placed box.
    Extents apply(const Extents& box) const
    {
        Extents placed;
        placeCorners(box, placed);
        return placed;
    }
    // The same, or nullopt when a corner lands past the range of doubles, where the
    // placed box would hold infinities or leave that corner out.
    std::optional<Extents> applyWithinRange(const Extents& box) const
    {
        Extents placed;
        if (!placeCorners(box, placed))
            return std::nullopt;
        return placed;
    }

private:
    // Adds the corners of the box, placed; false when one of them is not finite.
    bool placeCorners(const Extents& box, Extents& placed) const
    {
        if (box.isEmpty())
            return true;
        bool finite = true;
        for (double x : {box.minX, box.maxX})
            for (double y : {box.minY, box.maxY}) {
                const Point3 p = apply(Point3{x, y, 0.0});
                finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
                placed.add(p.x, p.y);
            }
        return finite;
    }
};

// An angle in both units. Files give degrees and the geometry works in radians: an
// angle read from a file keeps its degrees as they stood, so that saving an unchanged
// drawing writes the same digits; an angle set or turned in radians takes its degrees
// from them.
class Angle {
public:
    Angle() = default;
    static Angle fromRadians(double radians) { return Angle(radians, radians * (180.0 / M_PI)); }
    static Angle fromDegrees(double degrees) { return Angle(degrees * (M_PI / 180.0), degrees); }
    double radians() const { return radians_; }
    double degrees() const { return degrees_; }
    Angle turnedBy(double radians) const { return radians == 0.0 ? *this : fromRadians(radians_ + radians); }

private:
    Angle(double radians, double degrees) : radians_(radians), degrees_(degrees) {}
    double radians_ = 0.0;
    double degrees_ = 0.0;
};

// Case-insensitive comparison of two names, Greek included, as the drawing compares
// layer, block, selection-set and type names.
bool sameName(const std::string& a, const std::string& b);
// The one form of a name that all names sameName takes as equal share: the key by
// which the drawing's tables index their names.
std::string foldedName(const std::string& name);

}  // namespace cad
