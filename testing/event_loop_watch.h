#pragma once
// For benchmarks: how long the interface thread goes without a pass of its event loop.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace testing_support {

// The longest the event loop went without a pass while it ran, measured by a timer
// that fires on every pass.
class EventLoopWatch {
public:
    EventLoopWatch()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed());
            clock_.restart();
        });
    }
    void start()
    {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    double longestMilliseconds()
    {
        timer_.stop();
        return std::max(longest_, clock_.nsecsElapsed()) / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// Runs the event loop until `done` holds, looked at every millisecond, without the
// pauses of the test library's waits; false after `limitMs`.
inline bool runEventsUntil(const std::function<bool()>& done, int limitMs = 120000)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, [&] { loop.exit(1); });
    poll.start();
    return loop.exec() == 0;
}

}  // namespace testing_support
