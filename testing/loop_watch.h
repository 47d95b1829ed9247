#pragma once
// For benchmarks of widgets: the longest the interface thread went without a pass of
// its event loop while it was watched, the time an action kept the interface from
// answering.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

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

}  // namespace testing_support
