#pragma once
// DrawingOutput: what a computation window draws its results with in the drawing.
//
// The CAD command set (acad_commands.h) implements it on the open drawing. Windows
// see only these members, so that a window's test hands in a drawing that records
// what was drawn. A window draws between an attach and a release:
//
//     if (drawing.ACAD_Connect(false)) {
//         drawing.ACAD_Add_Line(p1, p2);
//         drawing.ACAD_Release();
//     }
//
// A refused operation of the drawing is reported through the program's error report
// and the member returns its failure value.

#include "core/records.h"

#include <optional>

namespace cad {
class LineEntity;
}

namespace ΕντολέςACAD {

class DrawingOutput {
public:
    virtual ~DrawingOutput() = default;

    // Attaches to the open drawing; while none is open, asks the user to open one
    // ("Ξανά|Άκυρο") unless Quiet. False when no drawing could be attached.
    virtual bool ACAD_Connect(bool Quiet = false) = 0;
    // Lets the connection go (a held connection stays).
    virtual void ACAD_Release() = 0;

    // A line in model space, of the colour given when one is; nullptr after a failure.
    virtual cad::LineEntity* ACAD_Add_Line(const PointRecord& P1, const PointRecord& P2,
                                           std::optional<int> Color = {}) = 0;

    // ---- Point marking (point_marking.h tells the convention)

    // Builds the block, or rebuilds it from the current settings (the old definition is
    // always emptied first), and sets PDMODE 3 and PDSIZE. False after a failure, which
    // has been reported; callers then stop their series of insertions.
    virtual bool ACAD_Create_Point_Block() = 0;
    // One reference at (X, Y, Z) on the active layer, the code in its first attribute
    // (" " for an empty code, unless KeepEmptyCode). False after a failure, which has
    // been reported.
    virtual bool ACAD_Insert_Point_Block(const PointRecord& Point, bool KeepEmptyCode = false, double Z = 0) = 0;

protected:
    DrawingOutput() = default;
    DrawingOutput(const DrawingOutput&) = default;
    DrawingOutput& operator=(const DrawingOutput&) = default;
};

}  // namespace ΕντολέςACAD
