#include "platform/cad/pick_source.h"

#include "platform/cad/drawing.h"

#include <algorithm>

namespace cad {

namespace {

double distanceToSegment(const Point3& p, const Point3& a, const Point3& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToExtents(const Point3& p, const Extents& e)
{
    if (e.isEmpty())
        return std::numeric_limits<double>::infinity();
    const double dx = std::max({e.minX - p.x, 0.0, p.x - e.maxX});
    const double dy = std::max({e.minY - p.y, 0.0, p.y - e.maxY});
    return std::hypot(dx, dy);
}

double distanceToEntity(const Entity& entity, const Point3& p)
{
    switch (entity.kind()) {
    case EntityKind::Point: {
        const auto& at = static_cast<const PointEntity&>(entity).coordinates();
        return std::hypot(p.x - at.x, p.y - at.y);
    }
    case EntityKind::Line: {
        const auto& line = static_cast<const LineEntity&>(entity);
        return distanceToSegment(p, line.startPoint(), line.endPoint());
    }
    case EntityKind::Xline:
    case EntityKind::Ray: {
        const auto& xline = static_cast<const XlineEntity&>(entity);
        const Point3& b = xline.basePoint();
        const Point3& d = xline.directionVector();
        double t = (p.x - b.x) * d.x + (p.y - b.y) * d.y;
        if (entity.kind() == EntityKind::Ray)
            t = std::max(t, 0.0);
        return std::hypot(p.x - (b.x + t * d.x), p.y - (b.y + t * d.y));
    }
    case EntityKind::Circle: {
        const auto& circle = static_cast<const CircleEntity&>(entity);
        return std::abs(std::hypot(p.x - circle.center().x, p.y - circle.center().y) - circle.radius());
    }
    case EntityKind::BlockReference: {
        const auto& ref = static_cast<const BlockReference&>(entity);
        return std::hypot(p.x - ref.insertionPoint().x, p.y - ref.insertionPoint().y);
    }
    case EntityKind::Text:
    case EntityKind::AttributeDefinition:
    case EntityKind::Hatch:
        return distanceToExtents(p, entity.extents());
    }
    return std::numeric_limits<double>::infinity();
}

// From a point to the nearest of a reference's attribute texts.
double distanceToAttributes(const Entity& entity, const Point3& p)
{
    double nearest = std::numeric_limits<double>::infinity();
    if (entity.kind() == EntityKind::BlockReference)
        for (const AttributeReference* a : static_cast<const BlockReference&>(entity).getAttributes())
            nearest = std::min(nearest, a->box().distanceTo(p));
    return nearest;
}

// The accepted entity nearest to the point by the given measure, within the
// tolerance; the one drawn last where two are as near.
Entity* nearestBy(Drawing& drawing, const Point3& at, double tolerance, const EntityAcceptor& accept,
                  double (*distance)(const Entity&, const Point3&))
{
    Entity* best = nullptr;
    double bestDistance = tolerance;
    drawing.modelSpace().forEach([&](Entity& e) {
        if (accept && !accept(e))
            return;
        const double d = distance(e, at);
        if (d <= bestDistance) {
            bestDistance = d;
            best = &e;
        }
    });
    return best;
}

}  // namespace

// A click on an entity itself comes first; a click on no entity picks the reference
// whose attribute text it falls on (a point's code beside its mark).
Entity* nearestEntity(Drawing& drawing, const Point3& at, double tolerance, const EntityAcceptor& accept)
{
    if (Entity* hit = nearestBy(drawing, at, tolerance, accept, distanceToEntity))
        return hit;
    return nearestBy(drawing, at, tolerance, accept, distanceToAttributes);
}

std::vector<Entity*> entitiesInWindow(Drawing& drawing, const Point3& a, const Point3& b, bool crossing,
                                      const EntityAcceptor& accept)
{
    Extents window;
    window.add(a.x, a.y);
    window.add(b.x, b.y);
    std::vector<Entity*> found;
    drawing.modelSpace().forEach([&](Entity& e) {
        if (accept && !accept(e))
            return;
        const Extents box = e.extents();
        const bool infinite = e.kind() == EntityKind::Xline || e.kind() == EntityKind::Ray;
        const bool taken = crossing ? window.intersects(box) : (!infinite && window.contains(box));
        if (taken)
            found.push_back(&e);
    });
    return found;
}

}  // namespace cad
