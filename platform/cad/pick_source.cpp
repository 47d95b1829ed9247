#include "platform/cad/pick_source.h"

#include "platform/cad/drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cad {

namespace {

using Page = DrawingSnapshot::Page;
using Item = DrawingSnapshot::Item;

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

// From a point to what a record draws: a line, circle or construction line itself, a
// point or a reference's insertion point, the box of a text or a hatch.
double distanceToRecord(const DrawingSnapshot& s, const Page& page, const Item& item, const Point3& p)
{
    switch (item.kind) {
    case EntityKind::Point:
    case EntityKind::BlockReference: return std::hypot(p.x - item.a.x, p.y - item.a.y);
    case EntityKind::Line: return distanceToSegment(p, item.a, item.b);
    case EntityKind::Xline:
    case EntityKind::Ray: {
        const Point3& b = item.a;
        const Point3& d = item.b;
        double t = (p.x - b.x) * d.x + (p.y - b.y) * d.y;
        if (item.kind == EntityKind::Ray)
            t = std::max(t, 0.0);
        return std::hypot(p.x - (b.x + t * d.x), p.y - (b.y + t * d.y));
    }
    case EntityKind::Circle: return std::abs(std::hypot(p.x - item.a.x, p.y - item.a.y) - item.b.x);
    case EntityKind::Text:
    case EntityKind::AttributeDefinition:
    case EntityKind::Hatch: return distanceToExtents(p, s.boxOf(page, item));
    }
    return std::numeric_limits<double>::infinity();
}

// From a point to the nearest of a reference's attribute texts.
double distanceToAttributes(const Page& page, const Item& item, const Point3& p)
{
    double nearest = std::numeric_limits<double>::infinity();
    if (item.kind != EntityKind::BlockReference)
        return nearest;
    const DrawingSnapshot::Reference& ref = page.references[item.index];
    for (std::uint32_t i = 0; i < ref.attributeCount; ++i) {
        const DrawingSnapshot::Attribute& a = page.attributes[ref.firstAttribute + i];
        nearest = std::min(nearest,
                           TextBox::of(page.charactersOf(a.characters), a.at, a.height, a.rotation, kAlignLeft)
                               .distanceTo(p));
    }
    return nearest;
}

// False only where no point of the box lies within the tolerance of the point. The
// distances to records are measured otherwise than to the box (along a segment, in a
// turned text's own axes), each rounded: the box is widened by far more than what
// rounding moves them, so that no hit is passed over; a box past the range of doubles
// is never passed over.
bool mayLieWithin(const Extents& box, const Point3& p, double tolerance)
{
    if (!(tolerance < std::numeric_limits<double>::infinity()))
        return true;  // no tolerance that bounds anything
    if (box.isEmpty())
        return false;
    const double magnitude = std::max({1.0, std::abs(p.x), std::abs(p.y), tolerance, std::abs(box.minX),
                                       std::abs(box.maxX), std::abs(box.minY), std::abs(box.maxY)});
    const double reach = tolerance + 1e-9 * magnitude;
    return !(p.x < box.minX - reach || p.x > box.maxX + reach || p.y < box.minY - reach || p.y > box.maxY + reach);
}

Entity& entityOf(const Page& page, std::size_t index)
{
    return *DrawingSnapshot::entityOf(page.keys[index]);
}

// The accepted record nearest to the point by the given measure, within the
// tolerance; the one drawn last where two are as near. The acceptor is asked only
// about records that are as near as the nearest so far.
enum class Measure { Records, AttributeTexts };

std::optional<RecordPlace> nearestBy(const DrawingSnapshot& s, const Point3& at, double tolerance,
                                     const EntityAcceptor& accept, PickWork* work, Measure measure)
{
    std::optional<RecordPlace> best;
    double bestDistance = tolerance;
    for (std::size_t p = 0; p < s.model.size(); ++p) {
        const Page& page = *s.model[p];
        const DrawingSnapshot::PageReach& reach = s.modelReach[p];
        const bool mayHit = measure == Measure::Records
                                ? reach.infiniteLines || mayLieWithin(reach.box, at, tolerance)
                                : !page.references.empty() && mayLieWithin(reach.box, at, tolerance);
        if (!mayHit) {
            if (work)
                ++work->pagesPassed;
            continue;
        }
        if (work)
            work->recordsTested += page.items.size();
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            const double d = measure == Measure::Records ? distanceToRecord(s, page, page.items[i], at)
                                                         : distanceToAttributes(page, page.items[i], at);
            if (d <= bestDistance && accepted(accept, entityOf(page, i), work)) {
                bestDistance = d;
                best = RecordPlace{p, i};
            }
        }
    }
    return best;
}

Extents boxOf(const Point3& a, const Point3& b)
{
    Extents box;
    box.add(a.x, a.y);
    box.add(b.x, b.y);
    return box;
}

bool isInfiniteLine(const Item& item)
{
    return item.kind == EntityKind::Xline || item.kind == EntityKind::Ray;
}

}  // namespace

bool accepted(const EntityAcceptor& accept, const Entity& e, PickWork* work)
{
    if (!accept)
        return true;
    if (work)
        ++work->entitiesAsked;
    return accept(e);
}

void dropSpareRoom(std::vector<Entity*>& list)
{
    if (list.capacity() > 2 * list.size())
        list.shrink_to_fit();
}

Entity& entityAt(const DrawingSnapshot& snapshot, const RecordPlace& place)
{
    return entityOf(*snapshot.model[place.page], place.index);
}

// A click on an entity itself comes first; a click on no entity picks the reference
// whose attribute text it falls on (a point's code beside its mark).
std::optional<RecordPlace> nearestRecord(const DrawingSnapshot& snapshot, const Point3& at, double tolerance,
                                         const EntityAcceptor& accept, PickWork* work)
{
    if (auto hit = nearestBy(snapshot, at, tolerance, accept, work, Measure::Records))
        return hit;
    return nearestBy(snapshot, at, tolerance, accept, work, Measure::AttributeTexts);
}

std::size_t mostRecordsInWindow(const DrawingSnapshot& snapshot, const Point3& a, const Point3& b)
{
    const Extents window = boxOf(a, b);
    std::size_t most = 0;
    for (std::size_t p = 0; p < snapshot.model.size(); ++p)
        if (window.intersects(snapshot.modelReach[p].box))
            most += snapshot.model[p]->items.size();
    return most;
}

void recordsInWindow(const DrawingSnapshot& snapshot, const Point3& a, const Point3& b, bool crossing,
                     const RecordsTaken& take, PickWork* work)
{
    const Extents window = boxOf(a, b);
    std::vector<std::uint32_t> taken;
    taken.reserve(kPageEntities);
    for (std::size_t p = 0; p < snapshot.model.size(); ++p) {
        const Page& page = *snapshot.model[p];
        const DrawingSnapshot::PageReach& reach = snapshot.modelReach[p];
        // Every record's box lies in the page's: a window that misses the page's box
        // takes none of them, and one that holds it takes each, but for a record of no
        // box, and construction lines and rays, which a window that is not crossing
        // never takes.
        if (!window.intersects(reach.box)) {
            if (work)
                ++work->pagesPassed;
            continue;
        }
        taken.clear();
        if (window.contains(reach.box) && !reach.boxless && (crossing || !reach.infiniteLines)) {
            if (work)
                ++work->pagesTakenWhole;
            for (std::uint32_t i = 0; i < page.items.size(); ++i)
                taken.push_back(i);
        } else {
            if (work)
                work->recordsTested += page.items.size();
            for (std::uint32_t i = 0; i < page.items.size(); ++i) {
                const Item& item = page.items[i];
                const Extents box = snapshot.boxOf(page, item);
                if (crossing ? window.intersects(box) : !isInfiniteLine(item) && window.contains(box))
                    taken.push_back(i);
            }
        }
        if (!taken.empty())
            take(p, taken);
    }
}

Entity* nearestEntity(Drawing& drawing, const Point3& at, double tolerance, const EntityAcceptor& accept,
                      PickWork* work)
{
    const std::shared_ptr<const DrawingSnapshot> snapshot = drawing.snapshot();
    const std::optional<RecordPlace> hit = nearestRecord(*snapshot, at, tolerance, accept, work);
    return hit ? &entityAt(*snapshot, *hit) : nullptr;
}

std::vector<Entity*> entitiesInWindow(Drawing& drawing, const Point3& a, const Point3& b, bool crossing,
                                      const EntityAcceptor& accept, PickWork* work)
{
    const std::shared_ptr<const DrawingSnapshot> snapshot = drawing.snapshot();
    std::vector<Entity*> found;
    found.reserve(mostRecordsInWindow(*snapshot, a, b));
    recordsInWindow(
        *snapshot, a, b, crossing,
        [&](std::size_t p, std::span<const std::uint32_t> records) {
            const Page& page = *snapshot->model[p];
            for (const std::uint32_t i : records)
                if (Entity& e = entityOf(page, i); accepted(accept, e, work))
                    found.push_back(&e);
        },
        work);
    dropSpareRoom(found);
    return found;
}

}  // namespace cad
