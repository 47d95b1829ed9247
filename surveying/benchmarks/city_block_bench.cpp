// The city-block window on a block of 200 corners (a regular 200-gon of radius 1 km
// between streets 10 m wide) with 24 perimeter points on each side, 5 000 frontage
// segments in all: the segment table rebuilt and shaded after a point count is
// committed, and "calc".
#include "grid/tabulon.h"
#include "surveying/city_block_window.h"
#include "workbench/tests/test_window_services.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int kCorners = 200;
constexpr int kPointsPerSide = 24;
constexpr double kRadius = 1000;

// Commits a cell as the user's edit would: the text, then the grid's AfterEdit.
void commit(tabulon& grid, int row, int col, const QString& text)
{
    grid.setTextMatrix(row, col, text);
    qint16 r = static_cast<qint16>(row), c = static_cast<qint16>(col);
    QString value = text;
    emit grid.AfterEdit(r, c, value);
}

// The block typed into a shown window, clockwise.
void typeBlock(CityBlockWindow& window)
{
    tabulon& symbols = *window.grdΣύμβολα();
    symbols.setRows(kCorners + 1);
    for (int k = 1; k <= kCorners; ++k) {
        symbols.setTextMatrix(k, 1, QStringLiteral("S%1").arg(k));
        commit(symbols, k, 2, QStringLiteral("V%1").arg(k));
    }
    tabulon& axes = *window.grdΑξονες();
    tabulon& streets = *window.grdΠλάτη();
    for (int k = 1; k <= kCorners; ++k) {
        const double angle = -2 * std::numbers::pi * (k - 1) / kCorners;
        axes.setTextMatrix(k, 2, QString::number(kRadius * std::cos(angle), 'f', 3));
        axes.setTextMatrix(k, 3, QString::number(kRadius * std::sin(angle), 'f', 3));
        streets.setTextMatrix(k, 2, QStringLiteral("10"));
        streets.setTextMatrix(k, 3, QString::number(kPointsPerSide));
    }
    commit(streets, 1, 3, QString::number(kPointsPerSide));
    tabulon& frontages = *window.grdΑποστάσεις();
    for (int r = 1; r <= frontages.Rows(); ++r)
        frontages.setTextMatrix(r, 2, QStringLiteral("1.25"));
}

void BM_SegmentTableRebuiltAndShaded(benchmark::State& state)
{
    TestWindowServices services;
    CityBlockWindow window{services};
    window.show();
    typeBlock(window);
    tabulon& streets = *window.grdΠλάτη();
    for (auto _ : state)
        commit(streets, 1, 3, QString::number(kPointsPerSide));
    if (window.grdΑποστάσεις()->Rows() != kCorners * (kPointsPerSide + 1))
        std::abort();
}

void BM_Calc(benchmark::State& state)
{
    TestWindowServices services;
    CityBlockWindow window{services};
    window.show();
    typeBlock(window);
    for (auto _ : state)
        window.Toolbar1_ButtonClick(QStringLiteral("calc"));
    if (!window.Λύθηκε() || window.grdPoints()->Rows() != kCorners * (kPointsPerSide + 1))
        std::abort();
}

BENCHMARK(BM_SegmentTableRebuiltAndShaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calc)->Unit(benchmark::kMillisecond);

}  // namespace
