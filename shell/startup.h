#pragma once
// The program's start: the splash, the main window's load, the maximized main
// window; and the end: the program ends when the main window has unloaded.

class QApplication;

namespace General {

// Runs the program; returns its exit code.
int Main(QApplication& app);

}  // namespace General
