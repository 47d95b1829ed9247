#include <QApplication>
#include <QTextStream>

#include "update/connection_detect.h"
#include "update/kupdate_program.h"

// kupdate: started by the main program with the update request, it looks for a newer
// version and shows the outcome in its window; "--connection-state" prints the
// machine's connection state. Started by hand it refuses.
int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const kupdate_program::Command command = kupdate_program::parseCommand(arguments);

    if (command.mode == kupdate_program::Mode::ConnectionState) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        return kupdate_program::printConnectionState(out, ConnectionDetect());
    }
    QApplication app(argc, argv);
    return kupdate_program::runWindowed(app, command);
}
