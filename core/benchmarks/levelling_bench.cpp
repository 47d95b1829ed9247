// A levelling network of 1 000 unknown heights and 3 000 weighted lines, adjusted as
// the program does (the sparse path at this size; goal: under 0.15 s on one core) and
// through the dense matrix operations for comparison; and the size of the levelling
// window's full table, 255 unknown heights and 32 640 lines.

#include "core/levelling.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Network {
    std::vector<std::string> unknowns;
    std::vector<mthΣυνορθώσεις::KnownHeight> known;
    std::vector<mthΣυνορθώσεις::LevellingObservation> lines;
};

// A chain through every point from benchmark K0, so that nothing floats, and random
// further lines between any two points (a fixed-seed linear congruential generator).
Network makeNetwork(int unknownCount, int lineCount)
{
    Network net;
    auto code = [](int i) { return "P" + std::to_string(i); };
    for (int i = 0; i < unknownCount; ++i)
        net.unknowns.push_back(code(i));
    net.known = {{100.0, "K0"}, {150.0, "K1"}};
    std::uint64_t state = 12345;
    auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % bound);
    };
    auto height = [](int i) { return 100.0 + 0.01 * (i % 997); };
    net.lines.push_back({height(0) - 100.0, 1.2, "K0", code(0)});
    for (int i = 1; i < unknownCount; ++i)
        net.lines.push_back({height(i) - height(i - 1) + 0.001 * (next(7) - 3), 0.5 + next(10) * 0.1, code(i - 1),
                             code(i)});
    net.lines.push_back({150.0 - height(unknownCount - 1), 2.0, code(unknownCount - 1), "K1"});
    while (static_cast<int>(net.lines.size()) < lineCount) {
        const int a = next(static_cast<std::uint64_t>(unknownCount));
        const int b = next(static_cast<std::uint64_t>(unknownCount));
        if (a == b)
            continue;
        net.lines.push_back({height(b) - height(a) + 0.001 * (next(7) - 3), 0.5 + next(20) * 0.1, code(a), code(b)});
    }
    return net;
}

void adjust(benchmark::State& state, mthΣυνορθώσεις::LevellingSolver solver)
{
    const messages::MessageSink sink;  // without a handler: a failure report shows nothing
    const CoreContext context{sink};
    const Network net = makeNetwork(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        auto outcome = mthΣυνορθώσεις::Χωροσταθμικό1(net.unknowns, net.known, net.lines, context, solver);
        if (!outcome.hasResult())
            state.SkipWithError("the network did not adjust");
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_LevellingNetwork(benchmark::State& state) { adjust(state, mthΣυνορθώσεις::LevellingSolver::Automatic); }
void BM_LevellingNetworkDense(benchmark::State& state) { adjust(state, mthΣυνορθώσεις::LevellingSolver::Dense); }

}  // namespace

BENCHMARK(BM_LevellingNetwork)->Args({1000, 3000})->Args({255, 32640})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevellingNetworkDense)->Args({1000, 3000})->Args({255, 32640})->Unit(benchmark::kMillisecond);
