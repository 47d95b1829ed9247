// Frames of small drawings that ask a great deal of painting, in a shown view of
// 800 x 600 at the drawing's extents and zoomed by 100 and by 10 000 about its middle:
// references below a pixel and outside the view (placed 250 000 and 2 500 times),
// point marks as high as the view (in references, and of the model space's own),
// hatches of 50 overlapping circles (placed, and of the model space's own), and a
// block of 10 000 lines placed 10 000 times.
//
// Each iteration gives the view the drawing afresh (so its snapshot is taken again)
// and zooms it; the counters say, in milliseconds, how long the interface thread was
// busy at the most at a time until the frame was finished (`busy_ms`, measured by a
// timer that fires on every pass of the event loop), how long the frame took from the
// request on (`frame_ms`), and how long the snapshot took (`snapshot_ms`); and whether
// a bound (`cut`) or the time guard (`timed_out`) cut the frame. Goals: busy under
// 50 ms, frame under 2 s.
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/tests/heavy_drawings.h"
#include "testing/loop_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

using Builder = std::function<void(cad::Drawing&)>;

using testing_support::LoopWatch;

// Runs the event loop until the view shows a frame of its current view, without the
// pauses of the test library's waits; false after two minutes.
bool runUntilFrameShown(const cad::DrawingView& view)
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

void frameOf(benchmark::State& state, const Builder& build, double zoom)
{
    cad::Drawing d;
    build(d);
    QElapsedTimer snapshotClock;
    snapshotClock.start();
    benchmark::DoNotOptimize(cad::takeSnapshot(d));
    const double snapshotMilliseconds = snapshotClock.nsecsElapsed() / 1e6;

    cad::DrawingView view;
    view.resize(800, 600);
    view.show();
    LoopWatch watch;
    cad::PaintStats stats;
    for (auto _ : state) {
        QElapsedTimer frameClock;
        watch.start();
        frameClock.start();
        view.setDrawing(&d);
        view.zoomBy(zoom, QPointF(400, 300));
        const bool finished = runUntilFrameShown(view);
        const double frameMilliseconds = frameClock.nsecsElapsed() / 1e6;
        const double busyMilliseconds = watch.longestMilliseconds();
        if (!finished) {
            state.SkipWithError("no frame within two minutes");
            break;
        }
        stats = view.lastPaint();
        state.SetIterationTime(frameMilliseconds / 1000.0);
        state.counters["busy_ms"] = busyMilliseconds;
        state.counters["frame_ms"] = frameMilliseconds;
    }
    view.setDrawing(nullptr);
    state.counters["snapshot_ms"] = snapshotMilliseconds;
    state.counters["cut"] = stats.cut ? 1 : 0;
    state.counters["timed_out"] = stats.timedOut ? 1 : 0;
    state.counters["placements"] = static_cast<double>(stats.placements);
    state.counters["work"] = static_cast<double>(stats.work);
    state.counters["model_work"] = static_cast<double>(stats.modelWork);
}

void registerFrames(const char* name, const Builder& build)
{
    for (const double zoom : {1.0, 100.0, 10000.0})
        benchmark::RegisterBenchmark((std::string(name) + "/x" + std::to_string(static_cast<int>(zoom))).c_str(),
                                     [build, zoom](benchmark::State& state) { frameOf(state, build, zoom); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
}

const bool registered = [] {
    registerFrames("DotsUnderAPixel250000", [](cad::Drawing& d) { cad_testing::buildDotsUnderAPixel(d, 500); });
    registerFrames("DotsUnderAPixel2500", [](cad::Drawing& d) { cad_testing::buildDotsUnderAPixel(d, 5); });
    registerFrames("ReferencesOutsideTheView", cad_testing::buildReferencesOutsideTheView);
    registerFrames("PointMarksInReferences20", [](cad::Drawing& d) { cad_testing::buildLargePointMarks(d, 20); });
    registerFrames("PointMarksInReferences2000", [](cad::Drawing& d) { cad_testing::buildLargePointMarks(d, 2000); });
    registerFrames("PointMarksOfTheModel", [](cad::Drawing& d) { cad_testing::buildLargePointMarks(d, 0, 20000); });
    registerFrames("HatchesInReferences", [](cad::Drawing& d) { cad_testing::buildOverlappingHatches(d, 3000); });
    registerFrames("HatchesOfTheModel", [](cad::Drawing& d) { cad_testing::buildOverlappingHatches(d, 0, 450); });
    registerFrames("LargeBlockManyTimes", cad_testing::buildLargeBlockManyTimes);
    return true;
}();

}  // namespace
