// Recovery copies of big drawings as the drawing application writes them: a line is
// added to a drawing with unsaved changes, the application's timer begins the copy,
// and the event loop runs until the copy is in place. Drawings: 1 000 000 lines, and a
// survey's 200 000 labelled points (a block of a point with two attributes, code and
// height, placed once a point).
//
// Counters, in milliseconds: `busy_ms`, the longest the interface thread went without
// a pass of its event loop from the edit until the copy was in place (goal: under
// 50 ms); `copy_ms`, how long that took. `copy_MB` is the copy's size.
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/entities.h"
#include "platform/recovery/recovery_service.h"
#include "platform/cad/tests/big_drawings.h"
#include "testing/loop_watch.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using Builder = std::function<void(cad::Drawing&)>;

void recoveryCopyOf(benchmark::State& state, const Builder& build)
{
    QTemporaryDir dir;
    recovery::Service service(dir.filePath(QStringLiteral("recovery")));
    cad::Application app(service);
    cad::Drawing& d = app.newDrawing();
    build(d);
    app.setRecoveryDelay(1);
    testing_support::LoopWatch watch;
    int round = 0;
    for (auto _ : state) {
        app.removeRecoveryCopy();
        const testing_support::LoopTiming timing = testing_support::timeUntil(
            watch, [&] { d.modelSpace().addLine({0, 0, 0}, {1.0 + round++, 1, 0}); },
            [&] { return !app.recoveryCopyPath().empty() && app.msUntilRecoveryCopy() == -1; });
        if (!testing_support::recordTiming(state, timing, "copy_ms"))
            break;
        state.counters["copy_MB"] = QFileInfo(QString::fromStdString(app.recoveryCopyPath())).size() / 1e6;
    }
    app.shutDown();
}

const bool registered = [] {
    for (const auto& [name, build] : std::initializer_list<std::pair<const char*, Builder>>{
             {"RecoveryCopy/Lines1000000", [](cad::Drawing& d) { cad_testing::buildLines(d, 1000000); }},
             {"RecoveryCopy/LabelledPoints200000", [](cad::Drawing& d) { cad_testing::buildLabelledPoints(d, 200000); }}})
        benchmark::RegisterBenchmark(name, [build = build](benchmark::State& state) { recoveryCopyOf(state, build); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    return true;
}();

}  // namespace
