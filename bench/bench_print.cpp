// Laying out the printed list of a generated diary.
#include "BenchDiary.h"
#include "common/Clock.h"
#include "model/ListQuery.h"
#include "print/ListReport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Starts from a default ListFilter and changes only showDone, so both benchmarks below work on the
// same row set.
ListFilter everyToDo()
{
    ListFilter filter;
    filter.showDone = true;
    return filter;
}

// Reading every listed row for the report.
void ReadReportRows(benchmark::State& state)
{
    GeneratedDiary& d = diaryOf(int(state.range(0)));
    const ListFilter filter = everyToDo();
    // The query text is built once outside the loop, so only ListReport::ReadRows is timed;
    // passing size() to DoNotOptimize keeps the read rows from being optimised away.
    const ListQueryText query = BuildListQueryText(filter, Today());
    for (auto _ : state)
        benchmark::DoNotOptimize(ListReport::ReadRows(d.dm.DB, query, filter.when).size());
}
BENCHMARK(ReadReportRows)->Arg(10000)->Unit(benchmark::kMillisecond);

// Wrapping every row's texts and cutting them into pages.
void LayOutReport(benchmark::State& state)
{
    GeneratedDiary& d = diaryOf(int(state.range(0)));
    const ListFilter filter = everyToDo();
    // The rows are read once, untimed, so each iteration measures only building a ListReport from
    // them and asking for its page count.
    const QVector<ListReportRow> rows =
        ListReport::ReadRows(d.dm.DB, BuildListQueryText(filter, Today()), filter.when);
    int pages = 0;
    for (auto _ : state) {
        const ListReport report(rows, QString());
        pages = report.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    // The counter holds the page count of the last iteration.
    state.counters["pages"] = pages;
}
BENCHMARK(LayOutReport)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform variable must be set before QApplication is constructed, so the benchmark runs
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksOnGeneratedDiaries(argc, argv);
}
