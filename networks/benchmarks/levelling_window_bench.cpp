// The levelling window at its largest network, 256 vertices: setting up the 32 640
// pair rows (goal: under 0.2 s), and "calc" on every pair weighted by its length,
// reading the grids, adjusting, writing and shading the results (goal: under 0.5 s).
// Run with QT_QPA_PLATFORM=offscreen or under an X server.

#include "core/messages.h"
#include "core/number_text.h"
#include "grid/tabulon.h"
#include "networks/levelling_window.h"
#include "workbench/tests/test_window_services.h"
#include "testing/scripted_messages.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kVertices = LevellingWindow::kMaxVertices;

void askFor(LevellingWindow& window, int vertices)
{
    auto& services = dynamic_cast<TestWindowServices&>(window.services());
    messages::ScopedAssistant user(services.messages, {std::string(std::to_string(vertices))});
    window.AskForVertices();
}

// Every pair observed: heights from 100 to 150 m, differences off by up to ±3 mm,
// lengths 0.1 to 2.5 km; vertex 1 the benchmark.
void fillNetwork(LevellingWindow& window)
{
    std::uint64_t state = 2024;
    auto next = [&state](int bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
    };
    auto height = [](int v) { return 100.0 + (v * 37 % 500) * 0.1; };
    tabulon& pairs = *window.Grid();
    int row = 0;
    for (int i = 1; i < kVertices; ++i)
        for (int j = i + 1; j <= kVertices; ++j) {
            ++row;
            const double dh = height(j) - height(i) + (next(7) - 3) * 0.001;
            pairs.setTextMatrix(row, 2, QString::fromStdString(number_text::Number_To_Text(dh, 3)));
            pairs.setTextMatrix(row, 3, QString::fromStdString(number_text::Number_To_Text(0.1 + next(25) * 0.1, 1)));
        }
    window.GridRep()->setTextMatrix(1, 2, QStringLiteral("110.000"));
    window.GridRep()->setTextMatrix(1, 3, QStringLiteral("1"));
}

void BM_LevellingTableSetUp(benchmark::State& state)
{
    TestWindowServices services;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<LevellingWindow>(services);
        window->show();
        state.ResumeTiming();
        askFor(*window, kVertices);
        benchmark::DoNotOptimize(window->Grid()->Rows());
    }
}

void BM_LevellingCalc(benchmark::State& state)
{
    TestWindowServices services;
    LevellingWindow window{services};
    window.show();
    askFor(window, kVertices);
    fillNetwork(window);
    messages::ScopedAssistant noMessages(services.messages);
    for (auto _ : state) {
        window.Toolbar1_ButtonClick(QStringLiteral("calc"));
        if (!window.Λύθηκε() || !noMessages.requests().empty())
            state.SkipWithError("the network did not adjust");
    }
    state.counters["lines"] = window.Grid()->Rows();
}

}  // namespace

BENCHMARK(BM_LevellingTableSetUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevellingCalc)->Unit(benchmark::kMillisecond);
