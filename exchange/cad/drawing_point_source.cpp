/*
 * Passes the point reader's calls on to the command set and turns the entities the user selected
 * into plain records, in selection order, so that the reader needs no drawing types.
 */
#include "exchange/cad/drawing_point_source.h"

#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "platform/cad/entities.h"

namespace ΕντολέςACAD {

bool DrawingPointSource::ACAD_Connect()
{
    // Not quiet: with no drawing open, the user is asked.
    return commands_.ACAD_Connect(false);
}

void DrawingPointSource::Restore_Drawing_Window()
{
    commands_.Restore_Drawing_Window();
}

std::vector<point_sources::PickedObject> DrawingPointSource::ACAD_Select_Points()
{
    std::vector<point_sources::PickedObject> objects;
    for (const cad::Entity* entity : commands_.ACAD_Select_Points()) {
        point_sources::PickedObject object;
        const PointRecord point = ACAD_Selected_Point(*entity);
        // Told by the object's kind, not by its code: a point block may be coded "False".
        object.pointBlock = entity->kind() == cad::EntityKind::BlockReference;
        // An entity of another kind would keep its place in the list, marked as not readable.
        object.readable = object.pointBlock || entity->kind() == cad::EntityKind::Point;
        object.X = point.X;
        object.Y = point.Y;
        object.code = point.Code;
        objects.push_back(object);
    }
    return objects;
}

}  // namespace ΕντολέςACAD
