#pragma once
// The main window's small tools: the options dialog, the calculator, the about box
// and the update search, made known to the main window's commands at start.

class SettingsStore;

namespace small_tools {

// Registers "frmΕπιλογές" (one modeless instance), "frmCalculator" (a new workspace
// window each time), "frmAbout" (modal) and the update search. The store receives
// the date of each update search and must outlive the main window's commands.
void Register_Small_Tools(SettingsStore& store);

// Takes the four registrations back.
void Unregister_Small_Tools();

}  // namespace small_tools
