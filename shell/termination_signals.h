#pragma once
// A request to end the program from outside (SIGTERM when the session ends, SIGHUP
// when its terminal goes, SIGINT from Ctrl+C) ends the event loop in order, so that
// the main window's unload still releases the connections and writes the settings.
//
// The signal handler only writes a byte into a socket pair; the event loop reads it
// and quits, since nothing else may safely run inside a signal handler.

namespace termination_signals {

// Installs the handlers once; later calls do nothing.
void quitOnTerminationSignals();

}  // namespace termination_signals
