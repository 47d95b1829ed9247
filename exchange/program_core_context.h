#pragma once
// The context that code outside the windows (the command sets, the CAD tools, tests
// that drive the program's parts) hands to the computations: the settings it is given
// and the program's message sink.

#include "core/core_context.h"
#include "core/messages.h"
#include "core/program_settings.h"

inline CoreContext programCoreContext(const ProgramSettingsRecord& settings)
{
    return coreContextOf(settings, messages::programSink());
}
