// Shading a result column of 10 000 rows, and taking 1 000 points from the drawing
// into a grid of 1 000 rows.
#include "exchange/grid/grid_commands.h"

#include "exchange/cad/acad_commands.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "grid/tabulon.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/pick_source.h"
#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/workbook_app.h"
#include "testing/scripted_picks.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kShadedRows = 10000;
constexpr int kPoints = 1000;

void BM_ColorColumn(benchmark::State& state)
{
    // The sink is built with no message box attached, and the grid is sized and shown once,
    // outside the timed loop.
    messages::MessageSink sink;
    tabulon grid;
    grid.resize(600, 400);
    grid.setCols(4);
    grid.setRows(kShadedRows);
    grid.show();
    // Every pass writes the same colour into column 4 of the same 10 000 rows, so only the first
    // one changes what the cells hold.
    for (auto _ : state)
        Grid_Commands::ColorColumn(grid, 4, Grid_Commands::CellColour{0xE0E0E0}, sink);
}

void BM_PointsFromTheDrawing(benchmark::State& state)
{
    recovery::Service recovery;  // never keeps a copy here
    cad::Application app(recovery);
    cad::Drawing& drawing = app.newDrawing();
    // X runs from 400000 to 401248.75, and Y repeats 50 steps from 4200000 to 4200122.5.
    for (int i = 0; i < kPoints; ++i)
        drawing.modelSpace().addPoint({400000.0 + i * 1.25, 4200000.0 + (i % 50) * 2.5, 0});
    cad::ScriptedPicks picks;
    app.setPickSource(&picks);
    const ProgramSettingsRecord settings;
    messages::MessageSink sink;
    workbook_app::Application book(recovery);
    ΕντολέςEXCEL::CommandSet excel{book, settings, sink};
    ΕντολέςACAD::CommandSet acad{app, settings, sink};
    Grid_Commands::CommandSet gridCommands(excel, acad);
    for (auto _ : state) {
        state.PauseTiming();
        // The command doubles the grid, so each pass starts from a new one, built while the clock
        // is stopped.
        tabulon grid;
        grid.setCols(3);
        grid.setRows(kPoints);
        for (int r = 1; r <= kPoints; ++r)
            grid.setTextMatrix(r, 1, QString::number(r));
        // From row 500 on, 501 rows have to move down by 1 000.
        grid.setRow(kPoints / 2);
        picks.addWindow({0, 0, 0}, {1e7, 1e7, 0});
        state.ResumeTiming();
        gridCommands.GridCommand(Grid_Commands::kPointsFromDrawing, grid);
        // GridCommand reports a failure instead of throwing it, so the row count is what shows
        // that the 1 000 points really arrived.
        if (grid.Rows() != 2 * kPoints)
            std::abort();
    }
}

BENCHMARK(BM_ColorColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointsFromTheDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
