#include "platform/process/child_process.h"

#include <unistd.h>

namespace child_process {

namespace {

// Long enough for any program to be loaded on a busy machine; a program that has not
// been started by then counts as not started.
constexpr int StartWaitMs = 30000;

}  // namespace

void prepareIndependent(QProcess& process)
{
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });
}

// A QProcess kills its program when it is destroyed: a released one is destroyed only
// once its program has ended, and not at all when this program ends first.
void release(QProcess* process)
{
    if (!process)
        return;
    process->disconnect();
    process->setParent(nullptr);
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

bool startReleased(const QString& program, const QStringList& arguments)
{
    auto* process = new QProcess;
    prepareIndependent(*process);
    process->start(program, arguments);
    if (!process->waitForStarted(StartWaitMs)) {
        process->kill();
        process->waitForFinished(StartWaitMs);
        delete process;
        return false;
    }
    release(process);
    return true;
}

}  // namespace child_process
