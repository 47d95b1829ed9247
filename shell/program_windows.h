#pragma once
// The windows built into the program, registered in the workbench's window registry
// (Workbench::windows()) under their names (workbench/window_names.h) so that the menu bar and the toolbars open
// them. A window folder adds its windows here as they are built:
//
//     workbench.windows().registerWindow(window_names::frmΑΘεμ,
//                                      [&workbench](QWidget* parent) { return new AThemWindow(workbench, parent); });

class Desktop;
class SettingsStore;
class Workbench;
class frmMain;

namespace program_windows {

// Registers every window of the program, each made with the given workbench (and the
// shell's own windows with the desktop), which must outlive the registration; the
// start calls it once, before the main window loads. Registering again replaces the
// same factories.
void Register_Program_Windows(Workbench& workbench, Desktop& desktop);

// Registers the program's actions: the update search, which starts the update program
// through the desktop and writes the date of each search into the store; the desktop
// and the store must outlive the registration.
void Register_Program_Actions(Workbench& workbench, Desktop& desktop, SettingsStore& store);

// Installs in the main window's workbench what the computation windows' frame needs
// of it: help pages through the desktop's help window, other windows opened in its workspace
// by name.
void Install_Frame_Hooks(frmMain& main);

}  // namespace program_windows
