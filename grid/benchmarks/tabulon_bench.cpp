// Speed and memory of the grid with many rows: filling every cell through
// TextMatrix, one full repaint of the viewport, scrolling by pages, and the memory
// an empty cell takes in the store.
//
// The grid holds at most 32767 rows (its events carry 16-bit row numbers), so the
// grid runs use that many; the store alone is measured at 100 000 rows.

#include "grid/cell_array.h"
#include "grid/tabulon.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr qint32 GridRows = tabulon::MaxCount;
constexpr qint32 StoreRows = 100000;
constexpr qint32 Columns = 5;

void fill(tabulon& grid)
{
    for (qint32 r = 1; r <= grid.Rows(); ++r)
        for (qint32 c = 1; c <= Columns; ++c)
            grid.setTextMatrix(r, c, QString::number(r * 10 + c));
}

std::unique_ptr<tabulon> filledGrid()
{
    auto grid = std::make_unique<tabulon>();
    grid->resize(800, 600);
    grid->setAutoRedraw(false);
    grid->setCols(Columns);
    grid->setRows(GridRows);
    fill(*grid);
    grid->Refresh();
    return grid;
}

void BM_FillEveryCellThroughTextMatrix(benchmark::State& state)
{
    tabulon grid;
    grid.resize(800, 600);
    grid.setAutoRedraw(false);
    grid.setCols(Columns);
    for (auto _ : state) {
        state.PauseTiming();
        grid.setRows(0);
        grid.setRows(GridRows);
        state.ResumeTiming();
        fill(grid);
    }
    state.counters["cells"] = double(GridRows) * Columns;
}
BENCHMARK(BM_FillEveryCellThroughTextMatrix)->Unit(benchmark::kMillisecond);

void BM_FillStoreOf100000Rows(benchmark::State& state)
{
    clsCellArray store;
    store.setCols(Columns);
    store.setRows(StoreRows);
    for (auto _ : state) {
        for (qint32 r = 1; r <= StoreRows; ++r)
            for (qint32 c = 1; c <= Columns; ++c)
                store.setText(c, r, QString::number(r * 10 + c));
    }
}
BENCHMARK(BM_FillStoreOf100000Rows)->Unit(benchmark::kMillisecond);

void BM_RepaintFullViewport(benchmark::State& state)
{
    auto grid = filledGrid();
    for (auto _ : state)
        grid->Refresh();
}
BENCHMARK(BM_RepaintFullViewport)->Unit(benchmark::kMillisecond);

void BM_Scroll1000Pages(benchmark::State& state)
{
    auto grid = filledGrid();
    auto* bar = grid->findChild<QScrollBar*>(QStringLiteral("scrVertical"));
    // A page is the data rows that fit below the header row, each row 15 pixels high
    // plus its grid line.
    const int page = (grid->surfaceImage().height() - 17) / 16;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const int next = bar->value() + page;
            bar->setValue(next > bar->maximum() ? 1 : next);
        }
    }
    state.counters["page_rows"] = page;
}
BENCHMARK(BM_Scroll1000Pages)->Unit(benchmark::kMillisecond);

// Heap bytes per cell of an empty store of 100 000 rows and 6 columns (header
// column included), as the allocator counts them.
void BM_MemoryPerEmptyCell(benchmark::State& state)
{
    double perCell = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto store = std::make_unique<clsCellArray>();
        store->setCols(Columns);
        store->setRows(StoreRows);
        const size_t after = mallinfo2().uordblks;
        perCell = double(after - before) / (double(StoreRows + 1) * (Columns + 1));
        benchmark::DoNotOptimize(store.get());
    }
    state.counters["bytes_per_cell"] = perCell;
}
BENCHMARK(BM_MemoryPerEmptyCell)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
