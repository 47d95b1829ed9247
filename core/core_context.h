#pragma once
// What the computations read of the program's settings, and the sink their messages
// go to. Every routine that needs either is handed one, so that no computation reads
// a global: the windows build it from the settings in force, tests build the values
// they want.

#include "core/messages.h"
#include "core/point_sources.h"
#include "core/program_settings.h"

#include <string>

struct CoreContext {
    const messages::MessageSink& sink;
    int AngleUnit = 2;       // 0 degrees, 1 radians, 2 grads
    int CriticalAngle = 10;  // grads
    int AddPrecision = 1;    // decimals added to shown results
    bool Iterate_Adjustments = true;
    std::string Layer = "Points";  // the drawing layer that holds the points
    // Where typed point codes are looked up and "&" codes wait for their pick; none:
    // such codes find nothing.
    point_sources::PointSources* points = nullptr;
};

// The context of the given settings, reporting to the sink.
inline CoreContext coreContextOf(const ProgramSettingsRecord& settings, const messages::MessageSink& sink,
                                 point_sources::PointSources* points = nullptr)
{
    return CoreContext{sink, settings.AngleUnit, settings.CriticalAngle, settings.AddPrecision,
                       settings.Iterate_Adjustments, settings.Layer, points};
}
