// The list query and the first screen of rows on generated diaries.
#include "BenchDiary.h"
#include "common/Clock.h"
#include "storage/Query.h"
#include "storage/SchemaScript.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"
#include "views/ListQuery.h"
#include "views/TodoListModel.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kVisibleRows = 30;

const char* const kWords[] = {"megbeszélés", "számla",   "bevásárlás", "edzés",
                              "orvos",       "jelentés", "telefon",    "ajándék",
                              "takarítás",   "utazás",   "tanulás",    "javítás"};
const char* const kClerks[] = {"", "", "Anna", "Béla", "Cecília", "Dénes"};

// A diary with a realistic mix: every kind, eight categories, a third done,
// a tenth recurring, dates spread over two years around today.
struct GeneratedDiary : BenchDiary
{
    explicit GeneratedDiary(int todos)
    {
        QRandomGenerator random(20261213);
        const DateTimeValue today = Today();
        Transaction transaction(dm.DB);
        for (int k = 1; k <= 8; ++k)
            dm.DB.exec(
                QStringLiteral("INSERT INTO kategoria (nev, kep, ord) VALUES ('kat%1', %1, %1)")
                    .arg(k));
        Query insert(dm.DB);
        insert.setSql(
            "INSERT INTO todo (letrehozva, leiras, elintezve, ugyintezo, tip, datum_tol, ido_tol, "
            "datum_ig, ido_ig, prioritas, kategoria, duration, ism_tip, alert_next) VALUES (:c, "
            ":l, "
            ":e, :u, :t, :dt, :it, :di, :ii, :p, :k, :d, :r, :a)");
        for (int i = 0; i < todos; ++i) {
            const int tip = random.bounded(6);
            const DateTimeValue day = today + random.bounded(730) - 365;
            const DateTimeValue time = random.bounded(96) / 96.0;
            const bool done = random.bounded(3) == 0;
            insert.setParam("c", day - random.bounded(30));
            insert.setParam(
                "l",
                QStringLiteral("%1 %2").arg(QString::fromUtf8(kWords[random.bounded(12)])).arg(i));
            insert.setParam("e", done ? QVariant(day + 0.5) : QVariant());
            insert.setParam("u", QString::fromUtf8(kClerks[random.bounded(6)]));
            insert.setParam("t", tip);
            insert.setParam("dt", tip == 2 || tip == 5 ? QVariant() : QVariant(day));
            insert.setParam("it", tip == 0 ? QVariant(time)
                                           : (tip == 2 || tip == 5 ? QVariant() : QVariant(0.0)));
            insert.setParam("di",
                            tip == 3 || tip == 5 ? QVariant() : QVariant(day + (tip == 4 ? 5 : 0)));
            insert.setParam("ii", tip == 0
                                      ? QVariant(time)
                                      : (tip == 3 || tip == 5 ? QVariant() : QVariant(0.99998)));
            insert.setParam("p", random.bounded(5) == 0 ? 5 : 3);
            insert.setParam("k",
                            random.bounded(9) == 0 ? QVariant() : QVariant(random.bounded(8) + 1));
            insert.setParam("d", random.bounded(8) * 15);
            insert.setParam("r", random.bounded(10) == 0 ? 2 : 0);
            insert.setParam("a",
                            !done && random.bounded(4) == 0 ? QVariant(day - 0.1) : QVariant());
            insert.exec();
        }
        transaction.commit();
        dm.DB.exec("ANALYZE");
    }
};

GeneratedDiary& diaryOf(int todos)
{
    static std::map<int, std::unique_ptr<GeneratedDiary>> diaries;
    auto& diary = diaries[todos];
    if (!diary)
        diary = std::make_unique<GeneratedDiary>(todos);
    return *diary;
}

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
