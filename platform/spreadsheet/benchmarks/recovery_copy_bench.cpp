// Recovery copies of big point lists (code, X, Y, Z a row) as the workbook application
// writes them: a cell is changed, the keeper's timer begins the copy, and the event
// loop runs until the copy is in place.
//
// Counters, in milliseconds: `busy_ms`, the longest the interface thread went without
// a pass of its event loop from the change until the copy was in place (goal: under
// 50 ms); `copy_ms`, how long that took.
#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/spreadsheet/benchmarks/point_rows.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/workbook_app.h"
#include "testing/loop_watch.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_RecoveryCopyOfRows(benchmark::State& state)
{
    QTemporaryDir dir;
    recovery::Service service(dir.filePath(QStringLiteral("recovery")));
    workbook_app::Application app(service);
    auto book = std::make_unique<workbook::Workbook>();
    workbook::Sheet& sheet = book->activeSheet();
    workbook_benchmarks::fillPointRows(sheet, static_cast<int>(state.range(0)));
    book->setModified(true);
    app.adopt(std::move(book));
    workbook_app::RecoveryKeeper& keeper = app.recovery();
    keeper.setIntervalMs(1);
    testing_support::LoopWatch watch;
    int round = 0;
    for (auto _ : state) {
        keeper.discard();
        const testing_support::LoopTiming timing = testing_support::timeUntil(
            watch, [&] { app.workbook()->activeSheet().setValue(1, 5, double(round++)); },
            [&] { return !keeper.ownCopyPath().isEmpty(); });
        if (!testing_support::recordTiming(state, timing, "copy_ms"))
            break;
    }
    keeper.watch(nullptr);
}
BENCHMARK(BM_RecoveryCopyOfRows)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
