// Settings, cursor and name-day look-ups on a diary built from data/schema.sql.
#include "BenchDiary.h"
#include "storage/NameDays.h"
#include "storage/SchemaScript.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Diary : BenchDiary
{
    // Rows are appended one by one through the Ttodo cursor inside one transaction. tip cycles 0
    // to 5, and each row's leiras carries its index.
    explicit Diary(int todos) : BenchDiary(true)
    {
        Transaction transaction(dm.DB);
        dm.Ttodo.open();
        for (int i = 0; i < todos; ++i) {
            dm.Ttodo.append();
            dm.Ttodo.setValue("leiras", QStringLiteral("teendő %1").arg(i));
            dm.Ttodo.setValue("tip", i % 6);
            dm.Ttodo.post();
        }
        transaction.commit();
    }
};

void ReadSettingByKey(benchmark::State& state)
{
    // A fresh diary with no to-dos is built for each benchmark run, so the setting reads do not
    // depend on table size.
    Diary diary(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadInt(diary.dm, SettingKey::munkaido_end));
}
BENCHMARK(ReadSettingByKey);

void WriteSettingPosted(benchmark::State& state)
{
    Diary diary(0);
    int value = 0;
    // ++value % 24 cycles 1, 2, ... 23, 0, so each write differs from the one before it.
    for (auto _ : state)
        WriteSetting(diary.dm, SettingKey::munkaido_start, ++value % 24);
}
BENCHMARK(WriteSettingPosted);

void AppendAndPostTodo(benchmark::State& state)
{
    // The 0 and 100000 cases compare the cost of a post on an empty table and a full one; the
    // appended rows pile up over the iterations.
    Diary diary(int(state.range(0)));
    for (auto _ : state) {
        diary.dm.Ttodo.append();
        diary.dm.Ttodo.setValue("leiras", QStringLiteral("új teendő"));
        diary.dm.Ttodo.post();
    }
}
BENCHMARK(AppendAndPostTodo)->Arg(0)->Arg(100000);

void LocateTodoById(benchmark::State& state)
{
    Diary diary(int(state.range(0)));
    qint64 id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(diary.dm.Ttodo.locate("id", ++id % state.range(0) + 1));
}
BENCHMARK(LocateTodoById)->Arg(100000);

void LookUpNameDay(benchmark::State& state)
{
    Diary diary(0);
    // The name-day table is opened before the loop and closed after it, so only LocateNameDay is
    // timed.
    diary.dm.openNameDays();
    for (auto _ : state)
        benchmark::DoNotOptimize(LocateNameDay(diary.dm.Tnevnap, QStringLiteral("ÁGOTA")));
    diary.dm.closeNameDays();
}
BENCHMARK(LookUpNameDay);

// Opening the diary at start: the exclusive lock, the engine's quick check of
// every page and the switch to WAL mode, on a realistic diary.
void OpenDiaryWithQuickCheck(benchmark::State& state)
{
    GeneratedDiary& diary = diaryOf(int(state.range(0)));
    // openMain receives the diary's folder with a trailing slash. Each iteration closes the main
    // database and opens it again.
    const QString folder = diary.dir.path() + u'/';
    for (auto _ : state) {
        diary.dm.closeMain();
        diary.dm.openMain(folder);
    }
}
BENCHMARK(OpenDiaryWithQuickCheck)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The quick check alone, as SQLite runs it.
void QuickCheckAlone(benchmark::State& state)
{
    GeneratedDiary& diary = diaryOf(int(state.range(0)));
    for (auto _ : state)
        diary.dm.DB.exec(QStringLiteral("PRAGMA quick_check"));
}
BENCHMARK(QuickCheckAlone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarksOnGeneratedDiaries(argc, argv);
}
