#pragma once
// The drawing's side of "&code" picks for the point reader: attach, bring the drawing
// forward and let the user select plain points and point-block references. The shell
// installs one object of it with point_sources::installPointSources at start.

#include "core/point_sources.h"

namespace ΕντολέςACAD {

class DrawingPointSource : public point_sources::CadPoints {
public:
    bool ACAD_Connect() override;
    void Restore_Drawing_Window() override;
    std::vector<point_sources::PickedObject> ACAD_Select_Points() override;
};

}  // namespace ΕντολέςACAD
