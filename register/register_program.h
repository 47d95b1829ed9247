#pragma once
// The registration program: one window, in the program's language (Qt's own texts,
// such as the buttons of its message boxes, included); whatever way the window ends,
// the program ends. Ended by the desktop (SIGTERM, SIGHUP, SIGINT), it ends as closing
// the window ends it.

#include "register/register_window.h"

class QApplication;

namespace register_program {

// Shows the window with these services and returns the exit code once it has unloaded.
int Run(QApplication& app, frmRegister::Services services);

} // namespace register_program
