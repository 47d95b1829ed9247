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
#include "testing/event_loop_watch.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

using Builder = std::function<void(cad::Drawing&)>;

void buildLines(cad::Drawing& d, int lines)
{
    for (int i = 0; i < lines; ++i) {
        const double x = 480000.0 + 20.0 * (i % 1000), y = 4200000.0 + 15.0 * (i / 1000);
        d.modelSpace().addLine({x, y, 0}, {x + 19.873, y + 3.481 * (i % 5 - 2), 0});
    }
}

void buildLabelledPoints(cad::Drawing& d, int points)
{
    cad::Block& mark = d.blocks().add("ΣΗΜΕΙΟ", {});
    mark.addPoint({0, 0, 0});
    mark.addAttribute(0.8, 0, "Κωδικός", {0.3, 0.3, 0}, "ΚΩΔ", "");
    mark.addAttribute(0.8, 0, "Υψόμετρο", {0.3, -1.1, 0}, "Η", "");
    for (int i = 0; i < points; ++i) {
        cad::BlockReference& ref = d.modelSpace().insertBlock(
            {480000.0 + 3.173 * (i % 500), 4200000.0 + 2.917 * (i / 500), 0}, "ΣΗΜΕΙΟ", 1, 1, 1, 0);
        const auto attributes = ref.getAttributes();
        attributes[0]->setTextString("Σ" + std::to_string(i + 1));
        attributes[1]->setTextString(std::to_string(100 + i % 400) + "." + std::to_string(100 + i % 900).substr(1));
    }
}

void recoveryCopyOf(benchmark::State& state, const Builder& build)
{
    QTemporaryDir dir;
    recovery::Service service(dir.filePath(QStringLiteral("recovery")));
    cad::Application app(service);
    cad::Drawing& d = app.newDrawing();
    build(d);
    app.setRecoveryDelay(1);
    testing_support::EventLoopWatch watch;
    int round = 0;
    for (auto _ : state) {
        app.removeRecoveryCopy();
        QElapsedTimer clock;
        watch.start();
        clock.start();
        d.modelSpace().addLine({0, 0, 0}, {1.0 + round++, 1, 0});
        const bool copied = testing_support::runEventsUntil(
            [&] { return !app.recoveryCopyPath().empty() && app.msUntilRecoveryCopy() == -1; });
        const double copyMilliseconds = clock.nsecsElapsed() / 1e6;
        const double busyMilliseconds = watch.longestMilliseconds();
        if (!copied) {
            state.SkipWithError("no copy within two minutes");
            break;
        }
        state.SetIterationTime(copyMilliseconds / 1000.0);
        state.counters["busy_ms"] = busyMilliseconds;
        state.counters["copy_ms"] = copyMilliseconds;
        state.counters["copy_MB"] = QFileInfo(QString::fromStdString(app.recoveryCopyPath())).size() / 1e6;
    }
    app.shutDown();
}

const bool registered = [] {
    for (const auto& [name, build] : std::initializer_list<std::pair<const char*, Builder>>{
             {"RecoveryCopy/Lines1000000", [](cad::Drawing& d) { buildLines(d, 1000000); }},
             {"RecoveryCopy/LabelledPoints200000", [](cad::Drawing& d) { buildLabelledPoints(d, 200000); }}})
        benchmark::RegisterBenchmark(name, [build = build](benchmark::State& state) { recoveryCopyOf(state, build); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    return true;
}();

}  // namespace
