// Big drawings as surveyors receive them, each made in a few lines: 1 M lines; 200 000
// labelled points (references of a block with a point and two attributes, code and
// height); 3 M mixed entities (lines, texts and points on ten layers).
//
// For each, in a shown view of 800 x 600, what the interface thread spends, in ms:
//   open_ms              handing the drawing to the view (its first snapshot, taken where
//                        the drawing was made, and zoom to extents) until its first frame
//                        shows: the longest stretch without a pass of the event loop
//   add_line_ms          the same stretch after a line is added, until its frame shows
//                        (median of five; *_max_ms the longest)
//   move_ms              the same after an entity is moved
//   edits50_ms           50 edits 10 ms apart, each with a zoom step, from the first until
//                        the last frame shows (about half a second where edits never wait),
//                        and edits50_busy_ms the longest stretch in them
//   select_all_ms        highlighting every entity of the model space, and
//                        select_all_busy_ms the longest stretch until its frame shows
//   hit_test_ms          the pick's own hit test: a window over the whole drawing
//   pick_click_ms        a click of a selection on screen on an entity in the middle of the
//                        drawing, at zoom to extents: the hit test, the check against what
//                        the selection holds and the highlight
//   pick_window_ms       then a window over the whole drawing, the same way (a selection
//                        without a filter), and pick_window_again_ms the same window once
//                        more, when the selection holds everything; pick_filtered_window_ms
//                        the window in a selection with a filter, which is asked about
//                        every entity the window takes
//   recovery_prepare_ms  what a recovery copy takes of the interface thread before it is
//                        written (the snapshot, after an edit)
//   recovery_write_ms    writing the copy: its own time, which runs off that thread
// and memory in MB: drawing_mb taken while the drawing is made, snapshot_mb taken by
// its snapshot (first_snapshot_ms the time that first snapshot took, on the thread
// that made the drawing). Goals: each interface-thread figure under 50 ms, snapshot_mb
// no more than drawing_mb.
#include "platform/cad/benchmarks/frame_watch.h"
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/pick_source.h"
#include "platform/cad/screen_selection.h"
#include "platform/cad/selection_filter.h"
#include "platform/cad/tests/big_drawings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cad_benchmarks::LoopWatch;
using cad_benchmarks::runUntilFrameShown;
using Builder = std::function<void(cad::Drawing&)>;

// Coordinates of the national grid, where surveyors' drawings lie.
constexpr double kEast = 400000.0;
constexpr double kNorth = 4200000.0;
constexpr int kRepeats = 5;
const QPointF kMiddle(400, 300);

// What the heap holds, in MB: the arenas' blocks in use and the mapped ones.
double heapMegabytes()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
}

double milliseconds(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

cad::Point3 onGrid(int i, double z = 0.0)
{
    return {kEast + (i % 1000) * 10.0, kNorth + (i / 1000) * 10.0, z};
}

// Two lines, a text and a point in every four entities, on ten layers in turn.
void buildMixed(cad::Drawing& d, int count)
{
    for (int layer = 0; layer < 10; ++layer)
        d.layers().add("Επίπεδο" + std::to_string(layer));
    cad::EntityContainer& model = d.modelSpace();
    for (int i = 0; i < count; ++i) {
        if (i % 1000 == 0)
            d.setActiveLayer("Επίπεδο" + std::to_string(i / 1000 % 10));
        const cad::Point3 a = onGrid(i / 4);
        switch (i % 4) {
        case 0: model.addLine(a, {a.x + 10.0, a.y, 0.0}); break;
        case 1: model.addLine(a, {a.x, a.y + 10.0, 0.0}); break;
        case 2: model.addText("Ο.Τ. " + std::to_string(i / 4), {a.x + 2.0, a.y + 2.0, 0.0}, 1.5); break;
        default: model.addPoint({a.x + 5.0, a.y + 5.0, 101.5}); break;
        }
    }
}

// What a selection asks of each entity it takes with a filter (one that takes them all).
const cad::EntityAcceptor kFilter = [](const cad::Entity& e) { return cad::matchesFilter(e, {}); };
// What a selection without a filter asks: nothing.
const cad::EntityAcceptor kNoFilter;

struct Stretches {
    double median = 0.0;
    double longest = 0.0;
};

// The interface thread's longest stretch after each of a few edits, until the edit's
// frame shows.
Stretches afterEdits(cad::DrawingView& view, LoopWatch& watch, const std::function<void(int)>& edit)
{
    std::vector<double> found;
    for (int k = 0; k < kRepeats; ++k) {
        watch.start();
        edit(k);
        view.update();
        runUntilFrameShown(view);
        found.push_back(watch.longestMilliseconds());
    }
    std::sort(found.begin(), found.end());
    return {found[found.size() / 2], found.back()};
}

// 50 edits 10 ms apart, each with a zoom step: the time from the first until the last
// frame shows, and the longest stretch in it.
std::pair<double, double> editsWhileZooming(cad::Drawing& d, cad::DrawingView& view, LoopWatch& watch)
{
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    int done = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const cad::Point3 a = onGrid(done * 37);
        d.modelSpace().addLine(a, {a.x + 5.0, a.y + 5.0, 0.0});
        view.zoomBy(done % 2 == 0 ? 1.05 : 1 / 1.04, kMiddle);
        view.update();
        if (++done == 50) {
            tick.stop();
            loop.quit();
        }
    });
    watch.start();
    clock.start();
    tick.start();
    loop.exec();
    runUntilFrameShown(view);
    return {milliseconds(clock), watch.longestMilliseconds()};
}

void measure(benchmark::State& state, const Builder& build)
{
    QTemporaryDir folder;
    for (auto _ : state) {
        const double heapBefore = heapMegabytes();
        auto d = std::make_unique<cad::Drawing>();
        build(*d);
        state.counters["drawing_mb"] = heapMegabytes() - heapBefore;
        state.counters["entities"] = static_cast<double>(d->modelSpace().count());
        {
            // Taken where the drawing was made, as a reader does before it hands the
            // drawing over.
            const double before = heapMegabytes();
            QElapsedTimer clock;
            clock.start();
            const auto snapshot = d->snapshot();
            state.counters["first_snapshot_ms"] = milliseconds(clock);
            state.counters["snapshot_mb"] = heapMegabytes() - before;
        }

        cad::DrawingView view;
        view.resize(800, 600);
        view.show();
        QCoreApplication::processEvents();
        LoopWatch watch;
        watch.start();
        view.setDrawing(d.get());
        runUntilFrameShown(view);
        state.counters["open_ms"] = watch.longestMilliseconds();

        const Stretches added = afterEdits(view, watch, [&](int k) {
            const cad::Point3 a = onGrid(k * 101);
            d->modelSpace().addLine(a, {a.x + 3.0, a.y + 4.0, 0.0});
        });
        state.counters["add_line_ms"] = added.median;
        state.counters["add_line_max_ms"] = added.longest;
        cad::Entity* moved = d->modelSpace().item(d->modelSpace().count() / 2);
        const Stretches moves = afterEdits(view, watch, [&](int) { moved->move({0, 0, 0}, {1.0, 1.0, 0.0}); });
        state.counters["move_ms"] = moves.median;
        state.counters["move_max_ms"] = moves.longest;

        const auto [editsMilliseconds, editsBusy] = editsWhileZooming(*d, view, watch);
        state.counters["edits50_ms"] = editsMilliseconds;
        state.counters["edits50_busy_ms"] = editsBusy;
        view.zoomExtents();
        runUntilFrameShown(view);

        cad::Extents all = d->extents();
        QElapsedTimer clock;
        clock.start();
        const std::vector<cad::Entity*> hit = cad::entitiesInWindow(
            *d, {all.minX - 1, all.minY - 1, 0}, {all.maxX + 1, all.maxY + 1, 0}, false, {});
        state.counters["hit_test_ms"] = milliseconds(clock);
        watch.start();
        clock.restart();
        view.addHighlighted(hit);
        state.counters["select_all_ms"] = milliseconds(clock);
        runUntilFrameShown(view);
        state.counters["select_all_busy_ms"] = watch.longestMilliseconds();
        view.clearHighlighted();
        runUntilFrameShown(view);

        // A selection on screen: a click, a window over everything, the window again;
        // then, in a selection with a filter, the window over everything.
        for (const bool filtered : {false, true}) {
            cad::ScreenSelection pick(*d, filtered ? kFilter : kNoFilter);
            const std::string name = filtered ? "pick_filtered_" : "pick_";
            const cad::Point3 middle{(all.minX + all.maxX) / 2, (all.minY + all.maxY) / 2, 0};
            if (!filtered) {
                clock.restart();
                view.addHighlighted(pick.click(middle, 6.0 / view.scale()));
                state.counters["pick_click_ms"] = milliseconds(clock);
            }
            const cad::Point3 low{all.minX - 1, all.minY - 1, 0}, high{all.maxX + 1, all.maxY + 1, 0};
            clock.restart();
            view.addHighlighted(pick.window(low, high, false));
            state.counters[name + "window_ms"] = milliseconds(clock);
            if (!filtered) {
                clock.restart();
                view.addHighlighted(pick.window(low, high, false));
                state.counters["pick_window_again_ms"] = milliseconds(clock);
            }
            if (pick.count() != d->modelSpace().count())
                state.SkipWithError("the window did not take every entity");
            runUntilFrameShown(view);
            view.clearHighlighted();
            runUntilFrameShown(view);
        }

        d->modelSpace().addLine(onGrid(7), onGrid(8));
        clock.restart();
        const auto copy = d->snapshot();
        state.counters["recovery_prepare_ms"] = milliseconds(clock);
        clock.restart();
        if (!cad::dxf::saveRecoveryCopy(*copy, folder.filePath("copy.dxf").toStdString()).ok)
            state.SkipWithError("the recovery copy was not written");
        state.counters["recovery_write_ms"] = milliseconds(clock);
        view.setDrawing(nullptr);
    }
}

void registerDrawing(const char* name, const Builder& build)
{
    benchmark::RegisterBenchmark(name, [build](benchmark::State& state) { measure(state, build); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

const bool registered = [] {
    registerDrawing("BigDrawing/Lines1M", [](cad::Drawing& d) { cad_testing::buildLines(d, 1000000); });
    registerDrawing("BigDrawing/LabelledPoints200k", [](cad::Drawing& d) { cad_testing::buildLabelledPoints(d, 200000); });
    registerDrawing("BigDrawing/Mixed3M", [](cad::Drawing& d) { buildMixed(d, 3000000); });
    return true;
}();

}  // namespace
