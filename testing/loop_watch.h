#pragma once
// For benchmarks of widgets: the longest the interface thread went without a pass of
// its event loop while it was watched, the time an action kept the interface from
// answering.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace testing_support {

class LoopWatch {
public:
    LoopWatch()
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

// What an action that ends in the event loop cost: how long until `done` held, and the
// longest the interface thread went without a pass of its loop meanwhile.
struct LoopTiming {
    bool done = false;  // false: not within two minutes
    double elapsedMs = 0.0;
    double busyMs = 0.0;
};

inline LoopTiming timeUntil(LoopWatch& watch, const std::function<void()>& act, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    watch.start();
    clock.start();
    act();
    LoopTiming timing;
    timing.done = runEventsUntil(done);
    timing.elapsedMs = clock.nsecsElapsed() / 1e6;
    timing.busyMs = watch.longestMilliseconds();
    return timing;
}

// Hands a benchmark's iteration (a manually timed one) the timing's figures, the time
// until done under `elapsedName` and the busy time as `busy_ms`; false, the benchmark
// ended with an error, when the action did not end.
template <class BenchmarkState>
bool recordTiming(BenchmarkState& state, const LoopTiming& timing, const char* elapsedName)
{
    if (!timing.done) {
        state.SkipWithError("not done within two minutes");
        return false;
    }
    state.SetIterationTime(timing.elapsedMs / 1000.0);
    state.counters["busy_ms"] = timing.busyMs;
    state.counters[elapsedName] = timing.elapsedMs;
    return true;
}

}  // namespace testing_support
