#pragma once
// The program's start: the splash, the main window's load, the maximized main
// window; and the end: the program ends when the main window has unloaded.

#include <memory>

class QApplication;
class Desktop;
class SettingsStore;
class Workbench;
class frmMain;

namespace General {

// Everything of the start up to the event loop: the empty workbook and drawing are
// opened, the main window is loaded and shown behind the splash with the workbook
// and drawing windows behind it, and the recovery copies are offered once the splash
// has closed. The main window must outlive the event loop.
// The workbench, the desktop and the store must outlive the main window.
std::unique_ptr<frmMain> Start(QApplication& app, SettingsStore& store, Workbench& workbench, Desktop& desktop);

// Runs the program; returns its exit code.
int Main(QApplication& app);

}  // namespace General
