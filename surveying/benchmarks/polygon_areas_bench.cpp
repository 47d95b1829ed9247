// "calc" of the polygon-areas window on a polygon of 10 000 vertices typed in its
// grid: reading the cells, checking them, counting decimals and the area.
#include "surveying/polygon_areas_window.h"
#include "workbench/tests/test_window_services.h"

#include "grid/tabulon.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int kVertices = 10000;

// The vertices of a regular polygon at grid coordinates, with three decimals, and the
// empty input row below them.
void fillPolygon(tabulon& grid)
{
    grid.setRows(kVertices + 1);
    for (int i = 0; i < kVertices; ++i) {
        const double t = 2 * std::numbers::pi * i / kVertices;
        const int row = i + 1;
        grid.setTextMatrix(row, 1, QString::number(row));
        grid.setTextMatrix(row, 2, QString::number(400000 + 1000 * std::sin(t), 'f', 3));
        grid.setTextMatrix(row, 3, QString::number(4200000 + 1000 * std::cos(t), 'f', 3));
    }
}

void BM_AreaOfTenThousandVertices(benchmark::State& state)
{
    TestWindowServices services;
    PolygonAreasWindow window{services};
    window.show();
    fillPolygon(*window.Grid());
    for (auto _ : state) {
        window.Toolbar1_ButtonClick(QStringLiteral("calc"));
        if (window.Υπολογισμένο_Εμβαδό() != PolygonAreasWindow::Rectangular)
            std::abort();
    }
    // πr² to within the polygon's shortfall.
    if (std::fabs(window.txtOutput(0)->toPlainText().toDouble() - std::numbers::pi * 1e6) > 1.0)
        std::abort();
}

BENCHMARK(BM_AreaOfTenThousandVertices)->Unit(benchmark::kMillisecond);

}  // namespace
