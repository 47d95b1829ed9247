#pragma once
// A request to end the program from outside (SIGTERM when the session ends, SIGHUP
// when its terminal goes, SIGINT from Ctrl+C) becomes an orderly end in the event loop,
// so that the program still does what its windows do when they close: write its
// settings, stop what it started, remove its temporary files.
//
// The signal handler only writes a byte into a socket pair; the event loop reads it
// and runs the program's own end, since nothing else may safely run inside a signal
// handler.

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <signal.h>

namespace termination_signals {

// While one lives, a request to end calls `end` in the event loop instead of ending the
// program at once; the handling before it comes back with its end. A newer one takes
// over from an older one until it goes.
class OrderlyEnd {
public:
    explicit OrderlyEnd(std::function<void()> end);
    ~OrderlyEnd();
    OrderlyEnd(const OrderlyEnd&) = delete;
    OrderlyEnd& operator=(const OrderlyEnd&) = delete;

private:
    void takeRequests();

    std::function<void()> end_;
    std::unique_ptr<QSocketNotifier> notifier_;
    OrderlyEnd* previous_ = nullptr;
    struct sigaction previousActions_[3] = {};
};

}  // namespace termination_signals
