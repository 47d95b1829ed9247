// Loading drawings with large tables: 100 000 layers, 100 000 blocks, and 100 000
// lines spread over 20 000 layers with the layer changing on every line. Each should
// load in well under a second.
//
// Loading and painting (a 1600 x 1000 frame) drawings whose references multiply or
// whose hatches are all arcs, each under a megabyte: blocks nested 31 deep, each
// inserting the next twice (stacked, and side by side); a block of 10 000 lines
// inserted 10 000 times; hatches of 22 500 arc edges; and 30 levels of 38 blocks, each
// inserting 20 blocks of the next level. Each must load and paint within 10 s and
// 256 MB (run the benchmark under /usr/bin/time for the memory).
//
// Reading ordinary big drawings, written by the program itself: a city's cadastral
// plan of 400 000 lines with 80 000 parcel numbers and 80 000 points (about 100 MB),
// the same of a million lines (250 MB), and a survey of 200 000 labelled points, block
// references with two attributes each (115 MB). Counters: the file's size (`file_MB`),
// how far the memory grew at its peak while reading (`peak_MB`), and, in milliseconds,
// what a read's thread does besides (`snapshot_ms`: the drawing's first snapshot) and
// dropping the drawing (`drop_ms`, which runs on a thread of its own too). Goal: 100 MB
// read in under 3 s. Set ZARMETI_BIG_DRAWINGS to a folder to keep the files there (for
// trying the drawing window on them).
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/big_drawings.h"
#include "testing/peak_memory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <functional>
#include <memory>
#include <string>

namespace {

std::string section(const std::string& name, const std::string& body)
{
    return "0\nSECTION\n2\n" + name + "\n" + body + "0\nENDSEC\n";
}

std::string manyLayers(int count)
{
    std::string layers = "0\nTABLE\n2\nLAYER\n";
    for (int i = 0; i < count; ++i)
        layers += "0\nLAYER\n2\nLayer" + std::to_string(i) + "\n70\n0\n62\n7\n6\nCONTINUOUS\n";
    return section("TABLES", layers + "0\nENDTAB\n") + "0\nEOF\n";
}

std::string manyBlocks(int count)
{
    std::string blocks;
    for (int i = 0; i < count; ++i)
        blocks += "0\nBLOCK\n8\n0\n2\nBlock" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n";
    return section("BLOCKS", blocks) + "0\nEOF\n";
}

std::string linesOnManyLayers(int lines, int layers)
{
    std::string entities;
    for (int i = 0; i < lines; ++i) {
        const int layer = i % 2 == 0 ? (i / 2) % layers : layers - 1 - (i / 2) % layers;
        entities += "0\nLINE\n8\nL" + std::to_string(layer) + "\n10\n" + std::to_string(i) +
                    "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    }
    return section("ENTITIES", entities) + "0\nEOF\n";
}

void load(benchmark::State& state, const std::string& content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.dxf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content.data(), static_cast<qint64>(content.size())) < 0) {
        state.SkipWithError("the file cannot be written");
        return;
    }
    file.close();
    for (auto _ : state) {
        cad::Drawing d;
        cad::dxf::LoadReport report;
        if (!cad::dxf::loadDrawing(d, path.toStdString(), report))
            state.SkipWithError(report.error.c_str());
        benchmark::DoNotOptimize(d.layers().count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
}

std::string block(const std::string& name, const std::string& body)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n" + body + "0\nENDBLK\n8\n0\n";
}

std::string insert(const std::string& name, long long x, long long y = 0)
{
    return "0\nINSERT\n8\n0\n2\n" + name + "\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n";
}

std::string line(long long x1, long long y1, long long x2, long long y2)
{
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}

std::string doublingBlocks(bool sideBySide)
{
    std::string blocks = block("L0", line(0, 0, 1, 1));
    for (int k = 1; k < 31; ++k) {
        const std::string inner = "L" + std::to_string(k - 1);
        blocks += block("L" + std::to_string(k), insert(inner, 0) + insert(inner, sideBySide ? 1LL << (k - 1) : 0));
    }
    return section("BLOCKS", blocks) + section("ENTITIES", insert("L30", 0)) + "0\nEOF\n";
}

std::string largeBlockManyTimes()
{
    std::string lines;
    for (int i = 0; i < 10000; ++i)
        lines += line(0, i, 9000, i);
    std::string references;
    for (int j = 0; j < 10000; ++j)
        references += insert("B", 10000LL * (j % 100), 10000LL * (j / 100));
    return section("BLOCKS", block("B", lines)) + section("ENTITIES", references) + "0\nEOF\n";
}

std::string arcHatches()
{
    std::string hatches;
    for (int h = 0; h < 450; ++h) {
        std::string edges;
        for (int i = 0; i < 50; ++i)
            edges += "72\n2\n10\n" + std::to_string(i) + ".5\n20\n" + std::to_string(h) + "\n40\n0.5\n50\n180\n51\n0\n73\n1\n";
        hatches += "0\nHATCH\n8\n0\n2\nSOLID\n70\n1\n91\n1\n92\n1\n93\n51\n" + edges + "72\n1\n10\n50\n20\n" +
                   std::to_string(h) + "\n11\n0\n21\n" + std::to_string(h) + "\n97\n0\n75\n0\n76\n1\n98\n0\n";
    }
    return section("ENTITIES", hatches) + "0\nEOF\n";
}

std::string deepWideNesting()
{
    std::string blocks;
    for (int level = 29; level >= 0; --level)
        for (int i = 0; i < 38; ++i) {
            std::string body = line(i, level, i + 1, level);
            if (level < 29)
                for (int j = 0; j < 20; ++j)
                    body += insert("B" + std::to_string(level + 1) + "_" + std::to_string((i + j) % 38), 0);
            blocks += block("B" + std::to_string(level) + "_" + std::to_string(i), body);
        }
    return section("BLOCKS", blocks) + section("ENTITIES", insert("B0_0", 0)) + "0\nEOF\n";
}

void loadAndPaint(benchmark::State& state, const std::string& content)
{
    if (content.size() >= 1024 * 1024) {
        state.SkipWithError("the file is not under a megabyte");
        return;
    }
    for (auto _ : state) {
        cad::Drawing d;
        cad::dxf::LoadReport report;
        if (!cad::dxf::readDrawing(d, content, "bench.dxf", report))
            state.SkipWithError(report.error.c_str());
        cad::DrawingView view;
        view.resize(1600, 1000);
        view.setDrawing(&d);
        QImage image(1600, 1000, QImage::Format_RGB32);
        QPainter painter(&image);
        view.render(painter);
        state.counters["placements"] = static_cast<double>(view.lastPaint().placements);
        state.counters["cut"] = view.lastPaint().cut ? 1 : 0;
    }
    state.counters["bytes"] = static_cast<double>(content.size());
}

void LoadAndPaintStackedDoubling(benchmark::State& state) { loadAndPaint(state, doublingBlocks(false)); }
void LoadAndPaintSideBySideDoubling(benchmark::State& state) { loadAndPaint(state, doublingBlocks(true)); }
void LoadAndPaintLargeBlockManyTimes(benchmark::State& state) { loadAndPaint(state, largeBlockManyTimes()); }
void LoadAndPaintArcHatches(benchmark::State& state) { loadAndPaint(state, arcHatches()); }
void LoadAndPaintDeepWideNesting(benchmark::State& state) { loadAndPaint(state, deepWideNesting()); }

// Writes the drawing that `build` makes into a file once per run of the benchmark
// program; "" when it cannot be written.
std::string bigDrawingFile(const char* name, const std::function<void(cad::Drawing&)>& build)
{
    static QTemporaryDir scratch;
    const char* kept = std::getenv("ZARMETI_BIG_DRAWINGS");
    const QString folder = kept && *kept ? QString::fromLocal8Bit(kept) : scratch.path();
    const std::string path = (folder + "/" + name).toStdString();
    if (QFile::exists(QString::fromStdString(path)))
        return path;
    cad::Drawing d;
    build(d);
    return cad::dxf::saveDrawing(d, path).ok ? path : std::string();
}

void loadBig(benchmark::State& state, const std::string& path)
{
    if (path.empty()) {
        state.SkipWithError("the file cannot be written");
        return;
    }
    long long peak = 0;
    double snapshotMs = 0, dropMs = 0;
    for (auto _ : state) {
        // What earlier drawings left to the allocator would hide this one's peak.
        malloc_trim(0);
        testing_support::PeakMemory memory;
        auto d = std::make_unique<cad::Drawing>();
        cad::dxf::LoadReport report;
        if (!cad::dxf::loadDrawing(*d, path, report))
            state.SkipWithError(report.error.c_str());
        peak = std::max(peak, memory.growth());
        state.PauseTiming();
        // The first snapshot, which the reading thread takes too, and dropping the
        // drawing when another takes its place (on a thread of its own).
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(d->snapshot());
        snapshotMs = std::max(snapshotMs, clock.nsecsElapsed() / 1e6);
        clock.start();
        d.reset();
        dropMs = std::max(dropMs, clock.nsecsElapsed() / 1e6);
        state.ResumeTiming();
    }
    const double size = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    state.counters["file_MB"] = size / (1 << 20);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["snapshot_ms"] = snapshotMs;
    state.counters["drop_ms"] = dropMs;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void LoadCadastralPlan(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    loadBig(state, bigDrawingFile(("cadastral_plan_" + std::to_string(lines) + ".dxf").c_str(),
                                  [lines](cad::Drawing& d) { cad_testing::buildCadastralPlan(d, lines); }));
}

void LoadLabelledPoints(benchmark::State& state)
{
    loadBig(state, bigDrawingFile("labelled_points.dxf", [](cad::Drawing& d) {
                cad_testing::buildLabelledPoints(d, 200000);
            }));
}

void LoadManyLayers(benchmark::State& state) { load(state, manyLayers(100000)); }
void LoadManyBlocks(benchmark::State& state) { load(state, manyBlocks(100000)); }
void LoadLinesSwitchingLayers(benchmark::State& state) { load(state, linesOnManyLayers(100000, 20000)); }

}  // namespace

BENCHMARK(LoadCadastralPlan)->Arg(400000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadLabelledPoints)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadManyLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadManyBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLinesSwitchingLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndPaintStackedDoubling)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndPaintSideBySideDoubling)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndPaintLargeBlockManyTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndPaintArcHatches)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAndPaintDeepWideNesting)->Unit(benchmark::kMillisecond);
