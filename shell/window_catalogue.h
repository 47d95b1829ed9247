#pragma once
// The computation windows built into the program: each window class is registered
// in window_registry under its window name, and the frame the windows stand on gets
// what it needs of the shell (the help window, opening another window by name).
//
// Called from the start; the windows live in static libraries, where a window that
// registered itself from a static object would be dropped by the linker.

class frmMain;

namespace window_catalogue {

// Registers every computation window that is built. Registering again replaces.
void Register_Windows();

// Installs the frame's hooks for this main window: help pages through the help
// window, other windows opened in its workspace.
void Install_Frame_Hooks(frmMain& main);

}  // namespace window_catalogue
