// Loading and writing large property sets: every look-up of a key is constant time,
// so a set of n entries loads in time proportional to n.

#include "controls/common/property_bag.h"

#include <benchmark/benchmark.h>

namespace {

PropertyBag bagOf(int entries)
{
    PropertyBag bag;
    for (int i = 0; i < entries; ++i)
        bag.write(QStringLiteral("%1Value").arg(i + 1), QStringLiteral("value %1").arg(i));
    return bag;
}

void BM_LoadPropertySet(benchmark::State& state)
{
    const QByteArray json = bagOf(static_cast<int>(state.range(0))).toJson();
    for (auto _ : state) {
        auto bag = PropertyBag::fromJson(json);
        benchmark::DoNotOptimize(bag);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadPropertySet)->RangeMultiplier(4)->Range(625, 40000)->Complexity(benchmark::oN);

void BM_ReadEveryKey(benchmark::State& state)
{
    const PropertyBag bag = bagOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(bag.read(QStringLiteral("%1value").arg(i + 1)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadEveryKey)->RangeMultiplier(4)->Range(625, 40000)->Complexity(benchmark::oN);

}  // namespace
