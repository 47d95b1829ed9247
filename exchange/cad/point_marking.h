#pragma once
// The point-marking convention: a surveyed point in the drawing is a reference of the
// block "DovuzeVizaz", which holds a point and the attribute "DIZORIZEVEDIVAZ" that
// carries the point's code, sized and coloured from the point-marking settings.

#include "core/records.h"

#include <string>
#include <vector>

namespace cad {
class Entity;
}

namespace ΕντολέςACAD {

inline const std::string kPointBlockName = "DovuzeVizaz";
inline const std::string kPointCodeTag = "DIZORIZEVEDIVAZ";

// Builds the block, or rebuilds it from the current settings (the old definition is
// always emptied first), and sets PDMODE 3 and PDSIZE. False after a failure, which
// has been reported; callers then stop their series of insertions.
bool ACAD_Create_Point_Block();

// One reference at (X, Y, Z) on the active layer, the code in its first attribute
// (" " for an empty code, unless KeepEmptyCode). False after a failure, which has
// been reported.
bool ACAD_Insert_Point_Block(const PointRecord& Point, bool KeepEmptyCode = false, double Z = 0);

// The code of a reference: the text of its first attribute ("" for anything else).
std::string ACAD_Point_Block_Code(const cad::Entity& Reference);

// Marks a series of points as the point menu and the grid commands do: attach, make
// the point-marking layer active (creating it), build the block, insert each point,
// regenerate, and make the previous layer active again when RestoreLayer is true.
// False when nothing or not everything could be marked.
bool ACAD_Mark_Points(const std::vector<PointRecord>& Points, bool RestoreLayer = true);

}  // namespace ΕντολέςACAD
