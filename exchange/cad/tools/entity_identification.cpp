/*
 * Lets the user pick an entity in the drawing and reduces it to a line or point record of the
 * program. Select_And_Identify fills a temporary selection set through a filter and hands its
 * first item to Identify_Entity, which branches on the entity's kind. Only x and y are carried
 * over; heights are dropped. The set lives just as long as the selection call, because its
 * destructor removes it from the drawing.
 */
#include "exchange/cad/tools/entity_identification.h"

#include "core/lines.h"
#include "core/point_text.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "platform/cad/drawing.h"
#include "platform/cad/entities.h"
#include "platform/cad/selection_filter.h"

#include <vector>

namespace cad_tools {
namespace {

// How far along its direction the second point of a construction line or a ray is
// taken: any point on the line would do, a far one keeps the slope exact enough.
constexpr double kXlineReach = 10000.0;
constexpr double kRayReach = 100000.0;
constexpr int kMaxSetNames = 1000;

PointRecord pointAt(double x, double y)
{
    return point_text::Make_Point(std::vector<double>{x, y}, "");
}

LineRecord lineThrough(const cad::Point3& a, const cad::Point3& b, const CoreContext& context)
{
    return mthΓεωμετρία::Ευθεία_Δύο_Σημείων(pointAt(a.x, a.y), pointAt(b.x, b.y), context);
}

// Makes a second point by going reach times the direction vector from the base point: base (5, 5),
// direction (0.6, 0.8) and reach 10000 give (6005, 8005).
LineRecord lineAlong(const cad::XlineEntity& line, double reach, const CoreContext& context)
{
    const cad::Point3& base = line.basePoint();
    const cad::Point3& dir = line.directionVector();
    return lineThrough(base, {base.x + reach * dir.x, base.y + reach * dir.y, 0}, context);
}

}  // namespace

Identified Identify_Entity(const cad::Entity& entity, const CoreContext& context)
{
    switch (entity.kind()) {
    case cad::EntityKind::Line: {
        const auto& line = static_cast<const cad::LineEntity&>(entity);
        return lineThrough(line.startPoint(), line.endPoint(), context);
    }
    case cad::EntityKind::Xline:
        return lineAlong(static_cast<const cad::XlineEntity&>(entity), kXlineReach, context);
    case cad::EntityKind::Ray:
        // Rays are read through the same XlineEntity class as construction lines; only the reach
        // differs.
        return lineAlong(static_cast<const cad::XlineEntity&>(entity), kRayReach, context);
    case cad::EntityKind::Point: {
        const auto& p = static_cast<const cad::PointEntity&>(entity).coordinates();
        return pointAt(p.x, p.y);
    }
    case cad::EntityKind::BlockReference: {
        const auto& p = static_cast<const cad::BlockReference&>(entity).insertionPoint();
        return pointAt(p.x, p.y);
    }
    default:
        // An unsupported kind still yields a value, so callers must tell this empty alternative
        // from the nullopt that Select_And_Identify returns when nothing was selected.
        return std::monostate{};
    }
}

TemporarySelectionSet::TemporarySelectionSet(cad::Drawing& drawing) : drawing_(drawing)
{
    // The loop ends as soon as set_ is filled, so the first free number wins: with 1 and 2 taken,
    // the set gets number 3.
    for (int i = 1; i <= kMaxSetNames && !set_; ++i) {
        const std::string candidate = kSetNamePrefix + std::to_string(i);
        if (!drawing.selectionSets().find(candidate)) {
            set_ = &drawing.selectionSets().add(candidate);
            name_ = candidate;
        }
    }
    if (!set_)
        throw cad::DrawingError("Δεν βρέθηκε ελεύθερο όνομα επιλογής");
}

// The set is looked up by name and compared by address before set_ is used, so a pointer to a set
// already dropped is not followed. The drawing is held by reference and must outlive this object.
TemporarySelectionSet::~TemporarySelectionSet()
{
    // The drawing may have dropped the set itself (a closed drawing): delete only ours.
    if (set_ && drawing_.selectionSets().find(name_) == set_)
        set_->Delete();
}

std::optional<Identified> Select_And_Identify(cad::Drawing& drawing, const std::string& version,
                                              const CoreContext& context)
{
    TemporarySelectionSet set(drawing);
    if (version != "14.0")
        drawing.utility().prompt("ShortCUT --> Select line / constuction line / point / point block (DovuzeVizaz) ...");
    // Codes -4 open and close the OR group, 0 matches the entity type and 2 the block name, so
    // only references to the point block pass.
    const cad::SelectionFilter filter{{-4, "<OR"}, {0, "LINE"},          {0, "POINT"}, {0, "XLINE"},
                                      {0, "RAY"},  {2, ΕντολέςACAD::kPointBlockName}, {-4, "OR>"}};
    if (!set->selectOnScreen(filter) || set->count() == 0)
        return std::nullopt;
    // The result is built before set is destroyed, while the selected item can still be reached
    // through it.
    return Identify_Entity(*set->item(0), context);
}

}  // namespace cad_tools
