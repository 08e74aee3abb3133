// Text constant look-up and date formatting, which every window and list row uses.
#include "common/DateFormat.h"
#include "common/TextConstants.h"

#include <benchmark/benchmark.h>

namespace {

void LookUpConstant(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ConstText(u"SXZirpaOnEveryWeekBetween", {"hétfő", "péntek"}));
}
BENCHMARK(LookUpConstant);

void FormatShortDateAndTime(benchmark::State& state)
{
    const DateTimeValue moment = dtv::encode(2026, 12, 13, 9, 30);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatLocalDateTime(QStringLiteral("ddddd t"), moment));
}
BENCHMARK(FormatShortDateAndTime);

// The two lines of the main window's clock, as its timer makes them every second.
void ClockLines(benchmark::State& state)
{
    const DateTimeValue moment = dtv::encode(2026, 12, 13, 9, 30, 15);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            FormatLocalDateTime(ConstText(u"SSajatunitDTLongDate"), moment) + u'\n' +
            FormatLocalDateTime(QStringLiteral("dddd, ") + ConstText(u"SSajatunitDTLongTime"),
                                moment));
    }
}
BENCHMARK(ClockLines);

void DurationInWords(benchmark::State& state)
{
    int minutes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(DurationText(++minutes % 5000));
}
BENCHMARK(DurationInWords);

} // namespace

BENCHMARK_MAIN();
