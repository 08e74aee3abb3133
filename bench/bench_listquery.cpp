// The list query and the first screen of rows on generated diaries.
#include "BenchDiary.h"
#include "common/Clock.h"
#include "storage/Query.h"
#include "storage/SchemaScript.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"
#include "model/ListQuery.h"
#include "views/TodoListModel.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kVisibleRows = 30;

void showFirstScreen(TodoListModel& model)
{
    const int rows = std::min(model.rowCount(), kVisibleRows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < TodoListModel::ColumnCount; ++column) {
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::DisplayRole));
            benchmark::DoNotOptimize(model.data(model.index(row, column), Qt::BackgroundRole));
        }
    }
}

void runList(benchmark::State& state, const ListFilter& filter)
{
    GeneratedDiary& diary = diaryOf(int(state.range(0)));
    TodoListModel model(diary.dm.DB);
    for (auto _ : state) {
        model.setQuery(BuildListQueryText(filter, Today()));
        showFirstScreen(model);
    }
    state.counters["rows"] = model.rowCount();
}

void ListDefaultFilters(benchmark::State& state)
{
    runList(state, ListFilter());
}

void ListDoneShown(benchmark::State& state)
{
    ListFilter filter;
    filter.showDone = true;
    runList(state, filter);
}

void ListTwoLetterDescription(benchmark::State& state)
{
    ListFilter filter;
    filter.leiras = QStringLiteral("ás");
    runList(state, filter);
}

} // namespace

BENCHMARK(ListDefaultFilters)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(ListDoneShown)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(ListTwoLetterDescription)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksOnGeneratedDiaries(argc, argv);
}
