#include "platform/process/termination_signals.h"

#include <QCoreApplication>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace termination_signals {
namespace {

constexpr int Requests[] = {SIGTERM, SIGHUP, SIGINT};

// Made once and kept while the process runs: a handler may still write into it while
// one OrderlyEnd goes and the next comes. Neither end blocks, so that a burst of
// signals never holds the handler, nor is either end handed to the programs we start.
int signalSockets[2] = {-1, -1};
OrderlyEnd* current = nullptr;

extern "C" void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}

bool makeSignalSockets()
{
    if (signalSockets[0] != -1)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSockets) == 0)
        return true;
    signalSockets[0] = signalSockets[1] = -1;
    return false;
}

}  // namespace

OrderlyEnd::OrderlyEnd(std::function<void()> end)
    : end_(std::move(end))
{
    if (!QCoreApplication::instance() || !makeSignalSockets())
        return;  // without the pair the handling before stands
    previous_ = current;
    if (previous_)
        previous_->notifier_->setEnabled(false);
    current = this;
    notifier_ = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { takeRequests(); });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < int(std::size(Requests)); ++i)
        ::sigaction(Requests[i], &action, &previousActions_[i]);
}

OrderlyEnd::~OrderlyEnd()
{
    if (!notifier_)
        return;
    for (int i = 0; i < int(std::size(Requests)); ++i)
        ::sigaction(Requests[i], &previousActions_[i], nullptr);
    notifier_.reset();
    current = previous_;
    if (previous_)
        previous_->notifier_->setEnabled(true);
}

// Several requests that came together make one end.
void OrderlyEnd::takeRequests()
{
    char bytes[64];
    while (::read(signalSockets[1], bytes, sizeof bytes) > 0) {
    }
    if (end_)
        end_();
}

}  // namespace termination_signals
