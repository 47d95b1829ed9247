#pragma once
// The point-marking convention: a surveyed point in the drawing is a reference of the
// block "DovuzeVizaz", which holds a point and the attribute "DIZORIZEVEDIVAZ" that
// carries the point's code, sized and coloured from the point-marking settings.

#include <string>

namespace cad {
class Entity;
}

namespace ΕντολέςACAD {

inline const std::string kPointBlockName = "DovuzeVizaz";
inline const std::string kPointCodeTag = "DIZORIZEVEDIVAZ";

// ACAD_Create_Point_Block, ACAD_Insert_Point_Block and ACAD_Mark_Points are members
// of the command set (acad_commands.h).

// The code of a reference: the text of its first attribute ("" for anything else).
std::string ACAD_Point_Block_Code(const cad::Entity& Reference);

}  // namespace ΕντολέςACAD
