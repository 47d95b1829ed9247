// Marking, saving, loading and redrawing a drawing of 100 000 marked points.
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"
#include "platform/recovery/recovery_service.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// One marked point makes one entity in model space, so the load benchmark can compare the entity
// count with this number.
constexpr int kPoints = 100000;

// Lays the points on a grid of 400 columns and 250 rows, 2.5 apart: i = 401 gives column 1 of row
// 1, at (400002.5, 4200002.5), coded "Σ401".
std::vector<PointRecord> surveyPoints()
{
    std::vector<PointRecord> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points.push_back({400000.0 + (i % 400) * 2.5, 4200000.0 + (i / 400) * 2.5, "Σ" + std::to_string(i)});
    return points;
}

// A drawing application of the benchmark's own; its recovery copies are never kept.
struct DrawingApplication {
    // Declared before the application, which is built on it and must be destroyed first.
    recovery::Service recovery;
    cad::Application app{recovery};
};

// Shuts down whatever is open and starts an empty drawing, so that the marks of an earlier run are
// not counted or drawn again.
cad::Drawing& freshDrawing(cad::Application& app)
{
    app.shutDown();
    return app.newDrawing();
}

void markAll(cad::Application& app)
{
    // Built on the first call and reused by the later ones. The command set is made anew each
    // time, and its end also ends its hold on the drawing.
    static const auto points = surveyPoints();
    const ProgramSettingsRecord settings;
    messages::MessageSink sink;
    ΕντολέςACAD::CommandSet acad{app, settings, sink};
    if (!acad.ACAD_Mark_Points(points))
        std::abort();
}

void BM_MarkPoints(benchmark::State& state)
{
    DrawingApplication drawing;
    for (auto _ : state) {
        // The change of drawing stays outside the measured time; without a new one, each iteration
        // would add its points to those of the last.
        state.PauseTiming();
        freshDrawing(drawing.app);
        state.ResumeTiming();
        markAll(drawing.app);
    }
}

void BM_SaveDxf(benchmark::State& state)
{
    DrawingApplication drawing;
    freshDrawing(drawing.app);
    markAll(drawing.app);
    QTemporaryDir dir;
    const std::string path = dir.filePath("points.dxf").toStdString();
    for (auto _ : state)
        if (!cad::dxf::saveDrawing(*drawing.app.activeDocument(), path).ok)
            std::abort();
}

void BM_LoadDxf(benchmark::State& state)
{
    DrawingApplication drawing;
    freshDrawing(drawing.app);
    markAll(drawing.app);
    QTemporaryDir dir;
    const std::string path = dir.filePath("points.dxf").toStdString();
    cad::dxf::saveDrawing(*drawing.app.activeDocument(), path);
    for (auto _ : state) {
        // A new drawing for each iteration, so that the count below is of this load alone.
        cad::Drawing loaded;
        cad::dxf::LoadReport report;
        if (!cad::dxf::loadDrawing(loaded, path, report) || loaded.modelSpace().count() != kPoints)
            std::abort();
    }
}

// Redraws the marked points in a view of 1280 x 800 pixels, zoomed by the factor
// from the full view.
void redrawLoop(benchmark::State& state, double zoom)
{
    DrawingApplication drawing;
    cad::Drawing& d = freshDrawing(drawing.app);
    markAll(drawing.app);
    cad::DrawingView view;
    view.resize(1280, 800);
    view.setDrawing(&d);
    view.zoomExtents();
    // The fixed point of the zoom is the middle of the 1280 x 800 view.
    view.zoomBy(zoom, QPointF(640, 400));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The painter ends with each iteration, since an image takes one active painter at a time.
        QPainter painter(&image);
        view.render(painter);
    }
}

void BM_RedrawFullView(benchmark::State& state)
{
    redrawLoop(state, 1.0);
}

// Zoomed in so far that the codes are readable and drawn.
void BM_RedrawZoomedIn(benchmark::State& state)
{
    redrawLoop(state, 10.0);
}

// Fixed iteration counts keep the library from choosing its own for such long runs.
BENCHMARK(BM_MarkPoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadDxf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedrawFullView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RedrawZoomedIn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
