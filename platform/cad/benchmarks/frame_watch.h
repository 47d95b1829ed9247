#pragma once
// For the drawing benchmarks: how long the interface thread went without a pass of its
// event loop, and running the loop until a view shows a frame of its current view.

#include "platform/cad/drawing_view.h"
#include "testing/loop_watch.h"

namespace cad_benchmarks {

// The longest the event loop went without a pass while it ran.
using LoopWatch = testing_support::LoopWatch;

// Runs the event loop until the view shows a frame of its current view, without the
// pauses of the test library's waits; false after two minutes.
inline bool runUntilFrameShown(const cad::DrawingView& view)
{
    return testing_support::runEventsUntil([&] { return !view.frameOutstanding(); });
}

}  // namespace cad_benchmarks
