#pragma once
// For tests: what a run that crashed leaves in the recovery folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace recovery_testing {

// Copies this run's copy of an application, its description and its session lock to
// another session, as a run that crashed leaves them: the lock file names this very
// process (a program restarted in a container gets the crashed run's process id) and
// nobody holds it. Returns the crashed session's copy; "" when a file could not be copied.
inline QString leaveAsCrashed(const QString& ownCopy,
                              const QString& session = QStringLiteral("20240102T030405006-1-0badf00d"))
{
    const QFileInfo info(ownCopy);
    const QDir folder = info.absoluteDir();
    const QString own = info.fileName().section(QLatin1Char('.'), 0, 0);
    const QString application = info.fileName().section(QLatin1Char('.'), 1, 1);
    QString crashedCopy;
    const QStringList names = folder.entryList({own + ".lock", own + "." + application + ".*"}, QDir::Files);
    for (const QString& name : names) {
        const QString target = folder.filePath(session + name.mid(own.size()));
        QFile::remove(target);
        if (!QFile::copy(folder.filePath(name), target))
            return {};
        if (name == info.fileName())
            crashedCopy = target;
    }
    return crashedCopy;
}

}  // namespace recovery_testing
