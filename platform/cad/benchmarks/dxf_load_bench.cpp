// Loading drawings with large tables: 100 000 layers, 100 000 blocks, and 100 000
// lines spread over 20 000 layers with the layer changing on every line. Each should
// load in well under a second.
#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void LoadManyLayers(benchmark::State& state) { load(state, manyLayers(100000)); }
void LoadManyBlocks(benchmark::State& state) { load(state, manyBlocks(100000)); }
void LoadLinesSwitchingLayers(benchmark::State& state) { load(state, linesOnManyLayers(100000, 20000)); }

}  // namespace

BENCHMARK(LoadManyLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadManyBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLinesSwitchingLayers)->Unit(benchmark::kMillisecond);
