#pragma once
// Programs this program starts that may outlive it: a companion program, the desktop's
// mail composer. Each is a child of ours, so that we learn how it ends and reap it when
// it does (a program started through a double fork is the init process's to reap, and
// stays a zombie where that process does not). It runs in a session of its own, so that
// the end of a terminal's session does not reach it, reads nothing and writes where
// this program writes.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace child_process {

// Sets up a process that has not started yet to run as said above.
void prepareIndependent(QProcess& process);

// Lets a process go its own way: nothing it does reaches its caller any more, and it
// is neither killed nor waited for, however long it runs. It is reaped when it ends
// while this program runs; ending first, this program leaves it running. The process
// object then deletes itself.
void release(QProcess* process);

// Starts `program` with `arguments`, handed over as a list and never through a shell,
// and releases it at once; false when it could not be started.
bool startReleased(const QString& program, const QStringList& arguments);

}  // namespace child_process
