// Placing a week's appointments on the day and week grid, as every repaint and
// every printed page does.
#include "model/AgendaLayout.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace {

constexpr int kDays = 7;

// n appointments spread over a week, mostly in working hours so that many of
// them share time; the same week on every run.
std::array<std::vector<AgendaItem>, kDays> generatedWeek(int n)
{
    std::mt19937 random(20251124);
    std::uniform_int_distribution<int> day(0, kDays - 1);
    std::uniform_int_distribution<int> start(7 * 12, 20 * 12); // in 5-minute steps
    std::uniform_int_distribution<int> length(1, 36);          // 5 minutes .. 3 hours
    std::array<std::vector<AgendaItem>, kDays> week;
    for (int id = 0; id < n; ++id) {
        AgendaItem item;
        item.id = id;
        item.startMinute = start(random) * 5;
        item.endMinute = std::min(item.startMinute + length(random) * 5, kMinutesPerDay);
        week[size_t(day(random))].push_back(item);
    }
    return week;
}

void LayoutWeek(benchmark::State& state)
{
    const AgendaLayout layout(int(state.range(0)));
    const auto week = generatedWeek(int(state.range(1)));
    for (auto _ : state) {
        for (int d = 0; d < kDays; ++d) {
            const auto placed = layout.layoutColumn(week[size_t(d)], {60 + d * 140, 140, 18});
            benchmark::DoNotOptimize(placed.data());
        }
    }
    int widest = 0;
    for (const auto& column : week)
        for (const AgendaPlacement& p : layout.layoutColumn(column, {0, 140, 18}))
            widest = std::max(widest, p.laneCount);
    state.counters["widest_cluster"] = widest;
}
BENCHMARK(LayoutWeek)
    ->ArgsProduct({{60, 15, 5}, {200, 1000}})
    ->ArgNames({"granularity", "items"})
    ->Unit(benchmark::kMicrosecond);

// The worst a day can be: every appointment at the same time, one lane each.
void LayoutCrowdedDay(benchmark::State& state)
{
    const AgendaLayout layout(15);
    std::vector<AgendaItem> day(size_t(state.range(0)));
    for (size_t i = 0; i < day.size(); ++i)
        day[i] = {int(i), 9 * 60 + int(i % 4) * 5, 12 * 60};
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.layoutColumn(day, {0, 1000, 18}).data());
}
BENCHMARK(LayoutCrowdedDay)->Arg(200)->Unit(benchmark::kMicrosecond);

// The pointer moving over a laid-out week.
void HitTestWeek(benchmark::State& state)
{
    const AgendaLayout layout(15);
    const auto week = generatedWeek(200);
    std::vector<AgendaPlacement> placed;
    for (int d = 0; d < kDays; ++d) {
        const auto column = layout.layoutColumn(week[size_t(d)], {60 + d * 140, 140, 18});
        placed.insert(placed.end(), column.begin(), column.end());
    }
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % (60 + kDays * 140);
        benchmark::DoNotOptimize(AgendaLayout::hitTest(placed, x, 13 * 4 * 18 + 5));
    }
}
BENCHMARK(HitTestWeek);

} // namespace

BENCHMARK_MAIN();
