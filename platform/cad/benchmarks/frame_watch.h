#pragma once
// For the drawing benchmarks: how long the interface thread went without a pass of its
// event loop, and running the loop until a view shows a frame of its current view.

#include "platform/cad/drawing_view.h"
#include "testing/loop_watch.h"

#include <QEventLoop>
#include <QTimer>

namespace cad_benchmarks {

// The longest the event loop went without a pass while it ran.
using LoopWatch = testing_support::LoopWatch;

// Runs the event loop until the view shows a frame of its current view, without the
// pauses of the test library's waits; false after two minutes.
inline bool runUntilFrameShown(const cad::DrawingView& view)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!view.frameOutstanding())
            loop.quit();
    });
    QTimer::singleShot(120000, &loop, [&] { loop.exit(1); });
    poll.start();
    return loop.exec() == 0;
}

}  // namespace cad_benchmarks
