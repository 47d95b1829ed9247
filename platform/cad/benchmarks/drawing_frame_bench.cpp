// Frames of small drawings that ask a great deal of painting, in a shown view of
// 800 x 600 at the drawing's extents and zoomed by 100 and by 10 000 about its middle:
// references below a pixel and outside the view (placed 250 000 and 2 500 times),
// point marks as high as the view (in references, and of the model space's own),
// hatches of 50 overlapping circles (placed, and of the model space's own), a block
// of 10 000 lines placed 10 000 times, and a text of 2 000 000 and of 10 000 000
// letters placed 1 000 times, looked at from near (each a file of that size).
//
// Each iteration gives the view the drawing afresh (its snapshot, taken once and kept
// by the drawing, serves them all) and zooms it; the counters say, in milliseconds, how
// long the interface thread was busy at the most at a time until the frame was finished
// (`busy_ms`, measured by a timer that fires on every pass of the event loop), how long
// the frame took from the request on (`frame_ms`), and how long the drawing's first
// snapshot took (`snapshot_ms`); and whether
// a bound (`cut`) or the time guard (`timed_out`) cut the frame. Goals: busy under
// 50 ms, frame under 2 s.
//
// DeleteMidFrame/* delete the view while a frame of the drawing is made, under the
// view's own bounds and under bounds that let the frame run for minutes: `delete_ms`
// is how long the deletion held the interface thread (it waits for the frame to
// stop), `in_progress` whether the frame was still being made then. Goal: under 50 ms.
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/tests/heavy_drawings.h"
#include "platform/cad/benchmarks/frame_watch.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>

namespace {

using Builder = std::function<void(cad::Drawing&)>;
using cad_benchmarks::LoopWatch;
using cad_benchmarks::runUntilFrameShown;

// Runs the event loop for that long.
void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the view makes a frame; false after two minutes.
bool runUntilFrameStarted(const cad::DrawingView& view)
{
    return testing_support::runEventsUntil([&] { return view.frameInProgress(); });
}

void frameOf(benchmark::State& state, const Builder& build, double zoom)
{
    cad::Drawing d;
    build(d);
    QElapsedTimer snapshotClock;
    snapshotClock.start();
    benchmark::DoNotOptimize(d.snapshot());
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

// A view is made, shown the drawing zoomed by `zoom`, and deleted `afterMilliseconds`
// after its frame started.
void deleteMidFrame(benchmark::State& state, const Builder& build, double zoom, const cad::FrameBounds& bounds,
                    int afterMilliseconds)
{
    cad::Drawing d;
    build(d);
    bool inProgress = false;
    for (auto _ : state) {
        auto view = std::make_unique<cad::DrawingView>();
        view->resize(800, 600);
        view->setFrameBounds(bounds);
        view->show();
        view->setDrawing(&d);
        view->zoomBy(zoom, QPointF(400, 300));
        if (!runUntilFrameStarted(*view)) {
            state.SkipWithError("no frame started within two minutes");
            break;
        }
        runEventsFor(afterMilliseconds);
        inProgress = view->frameInProgress();
        QElapsedTimer deleteClock;
        deleteClock.start();
        view.reset();
        const double deleteMilliseconds = deleteClock.nsecsElapsed() / 1e6;
        state.SetIterationTime(deleteMilliseconds / 1000.0);
        state.counters["delete_ms"] = deleteMilliseconds;
    }
    state.counters["in_progress"] = inProgress ? 1 : 0;
}

void registerFrames(const char* name, const Builder& build,
                    std::initializer_list<double> zooms = {1.0, 100.0, 10000.0})
{
    for (const double zoom : zooms)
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
    const struct {
        const char* name;
        std::size_t letters;
    } longTexts[] = {{"LongText2MB", 2000000}, {"LongText10MB", 10000000}};
    const cad::FrameBounds unbounded = cad_testing::kUnboundedFrames;
    for (const auto& text : longTexts) {
        const Builder build = [letters = text.letters](cad::Drawing& d) {
            cad_testing::buildLongTextManyTimes(d, letters);
        };
        const double zoom = cad_testing::longTextZoom(text.letters);
        registerFrames(text.name, build, {zoom});
        const struct {
            const char* name;
            cad::FrameBounds bounds;
            int afterMilliseconds;
        } deletions[] = {{"/view_bounds", {}, 5}, {"/unbounded", unbounded, 5}};
        for (const auto& deletion : deletions)
            benchmark::RegisterBenchmark(
                (std::string("DeleteMidFrame/") + text.name + deletion.name).c_str(),
                [build, zoom, deletion](benchmark::State& state) {
                    deleteMidFrame(state, build, zoom, deletion.bounds, deletion.afterMilliseconds);
                })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(3);
    }
    return true;
}();

}  // namespace
