#pragma once
// What the program kupdate does with its command line. The main program starts it with
// the update request (update_request.h): it runs the check and stays while its window
// is open. "--connection-state" prints the connection state and ends. Started any other
// way it refuses, since it is not meant to be run by hand.

#include <QStringList>

#include "update/update_request.h"

class ConnectionDetect;
class QApplication;
class QTextStream;

namespace kupdate_program {

enum class Mode { Refuse, Check, ConnectionState };

struct Command {
    Mode mode = Mode::Refuse;
    update_request::UpdateRequest request;
};

inline constexpr int kRefusedExitCode = 1;

// Reads the command line (the program's name first).
Command parseCommand(const QStringList& arguments);

// Says that the program cannot run on its own; the exit code.
int refuse();

// Runs the check; with a window left open, waits until the user closes it. The exit
// code: 0, or kRefusedExitCode when a version number is not a 16-bit number, which a
// message then names.
int runCheck(const update_request::UpdateRequest& request);

// What the program does with a window system: in its own language (Qt's texts, such as
// the buttons of its message boxes, included), refuses or runs the check. The exit code.
// Ended by the desktop (SIGTERM, SIGHUP, SIGINT), it ends as closing its windows does,
// with 0.
int runWindowed(QApplication& app, const Command& command);

// Prints IsConnected, ConnType, ConnTypeDevice and ConnName, one a line.
int printConnectionState(QTextStream& out, const ConnectionDetect& detect);

}  // namespace kupdate_program
