#include "shell/program_windows.h"

#include "shell/helpers/window_names.h"
#include "shell/window_registry.h"

namespace program_windows {

void Register_Program_Windows()
{
    // No computation window is built into the program yet.
}

}  // namespace program_windows
