// A point list of 100 000 rows (code, X, Y, Z): write, save, load, look up codes.
// Goals: save and load each under 2 s, one look-up under 1 ms. The save reports the
// growth of the process's peak memory while it ran (peak_MB), where the kernel lets
// the peak be reset.

#include "platform/spreadsheet/benchmarks/point_rows.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/workbook_files.h"

#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kPoints = 100000;

std::unique_ptr<workbook::Workbook> makePointList()
{
    auto book = std::make_unique<workbook::Workbook>();
    workbook_benchmarks::fillPointRows(book->activeSheet(), kPoints);
    return book;
}

QString savedPointList(QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("points.xlsx"));
    workbook::saveXlsx(*makePointList(), path);
    return path;
}

void BM_WritePointRows(benchmark::State& state)
{
    for (auto _ : state) {
        auto book = makePointList();
        benchmark::DoNotOptimize(book.get());
        // A large sheet is freed on a thread of the pool: not while the next is written.
        state.PauseTiming();
        book.reset();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WritePointRows)->Unit(benchmark::kMillisecond);

// 23 full rows of 16 384 cells, written left to right (argument 0) or right to left
// (argument 1): both orders should cost about the same.
void BM_WriteFullRows(benchmark::State& state)
{
    const bool rightToLeft = state.range(0) != 0;
    for (auto _ : state) {
        workbook::Workbook book;
        workbook::Sheet& sheet = book.activeSheet();
        for (int row = 1; row <= 23; ++row)
            for (int i = 0; i < workbook::kMaxCols; ++i)
                sheet.setValue(row, rightToLeft ? workbook::kMaxCols - i : i + 1, double(i));
        benchmark::DoNotOptimize(sheet.storedCells());
    }
}
BENCHMARK(BM_WriteFullRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A field of /proc/self/status in bytes ("VmHWM:", "VmRSS:"); 0 where there is none.
double statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    double kilobytes = 0;
    while (status >> name) {
        if (name == field && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// Resets the kernel's peak to the present size; false where that is not allowed.
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return clear.good();
}

void BM_SavePointList(benchmark::State& state)
{
    QTemporaryDir dir;
    const auto book = makePointList();
    const QString path = dir.filePath(QStringLiteral("points.xlsx"));
    double peakGrowth = 0;
    bool measured = true;
    for (auto _ : state) {
        measured = resetPeak() && measured;
        const double start = statusBytes("VmRSS:");
        const auto result = workbook::saveXlsx(*book, path);
        peakGrowth = std::max(peakGrowth, statusBytes("VmHWM:") - start);
        if (!result.ok)
            state.SkipWithError("save failed");
    }
    if (measured)
        state.counters["peak_MB"] = peakGrowth / (1 << 20);
}
BENCHMARK(BM_SavePointList)->Unit(benchmark::kMillisecond);

void BM_LoadPointList(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = savedPointList(dir);
    for (auto _ : state) {
        const auto loaded = workbook::loadWorkbook(path);
        if (!loaded.book || loaded.book->activeSheet().usedRows() != kPoints)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadPointList)->Unit(benchmark::kMillisecond);

// 1 000 look-ups of codes spread over the list; the time per look-up is the figure.
void BM_LookUpCodes(benchmark::State& state)
{
    const auto book = makePointList();
    const workbook::Sheet& sheet = book->activeSheet();
    std::vector<QString> codes;
    for (int i = 0; i < 1000; ++i)
        codes.push_back(QStringLiteral("Σ%1").arg(1 + (i * 7919) % kPoints));
    for (auto _ : state)
        for (const QString& code : codes)
            benchmark::DoNotOptimize(sheet.findInColumn(1, code));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(codes.size()));
}
BENCHMARK(BM_LookUpCodes)->Unit(benchmark::kMillisecond);

}  // namespace
