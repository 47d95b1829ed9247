#pragma once
// The drawing's side of "&code" picks for the point reader: attach, bring the drawing
// forward and let the user select plain points and point-block references, through
// the command set it belongs to. The shell installs the command set's
// Drawing_Point_Source() as the workbench's point source at start.

#include "core/point_sources.h"

namespace ΕντολέςACAD {

class CommandSet;

class DrawingPointSource : public point_sources::CadPoints {
public:
    explicit DrawingPointSource(CommandSet& commands) : commands_(commands) {}

    bool ACAD_Connect() override;
    void Restore_Drawing_Window() override;
    std::vector<point_sources::PickedObject> ACAD_Select_Points() override;

private:
    CommandSet& commands_;
};

}  // namespace ΕντολέςACAD
