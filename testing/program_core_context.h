#pragma once
// The context that tests which drive the program's parts without a workbench hand to
// the computations: the settings they give and the program's message sink.

#include "core/core_context.h"
#include "core/messages.h"
#include "core/program_settings.h"

inline CoreContext programCoreContext(const ProgramSettingsRecord& settings)
{
    return coreContextOf(settings, messages::programSink());
}
