// Occurrence computation, completion and the alert queries on generated diaries.
#include "BenchDiary.h"
#include "common/Clock.h"
#include "model/AlertDispatcher.h"
#include "model/Alerts.h"
#include "model/Completion.h"
#include "model/Recurrence.h"
#include "storage/Query.h"
#include "storage/SchemaScript.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Only the rule type varies between cases; every other field is fixed, and hn holds seven day
// flags with the first and fourth set.
tism ruleOfType(int type)
{
    tism r;
    r.ism_tip = type;
    r.hn = {true, false, false, true, false, false, false}; // Monday and Thursday
    r.ism_hetnap = 1;
    r.ism_hetnap_ig = 3;
    r.ism_nap = 31;
    r.ism_nap_ig = 31;
    r.ism_ho = 2;
    r.ism_ho_ig = 3;
    return r;
}

void Occurrences(benchmark::State& state)
{
    // ArgsProduct gives 12 cases: rule types 1 to 6, each over 1 and 10 years.
    const int type = int(state.range(0));
    const int years = int(state.range(1));
    const DateTimeValue from = dtv::encode(2026, 12, 13, 12, 0);
    // The end moment is the start date moved by whole years through QDate, for example 2026-12-13
    // plus 10 years gives 2036-12-13.
    const DateTimeValue to = dtv::fromDate(dtv::toDate(from).addYears(years));
    const tism rule = ruleOfType(type);
    QVector<Ttolig> list;
    for (auto _ : state) {
        // The list is cleared on each pass so that every iteration starts empty and the counter
        // reflects a single run.
        list.clear();
        ComputeOccurrences(list, 0, false, dtv::encodeTime(9, 0), false, from, to, rule);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["occurrences"] = list.size();
}
BENCHMARK(Occurrences)->ArgsProduct({{1, 2, 3, 4, 5, 6}, {1, 10}})->ArgNames({"rule", "years"});

// A diary of n to-dos, a tenth of them recurring, a quarter with a pending alert.
struct Diary : BenchDiary
{
    // All rows go through one prepared INSERT inside one transaction, committed once. ANALYZE then
    // gives SQLite's planner statistics for the alert queries. Traced: i = 0 lands on today minus
    // 365 and is recurring, alerted and done; i = 1 lands on today minus 364 with none of these.
    // Dates repeat every 730 rows, covering 365 days back to 364 days ahead.
    explicit Diary(int todos)
    {
        Transaction transaction(dm.DB);
        Query insert(dm.DB);
        insert.setSql("INSERT INTO todo (leiras, tip, datum_tol, ido_tol, datum_ig, ido_ig, "
                      "ism_tip, ism_hn1, "
                      "alert_tip, alert_elotte, alert_next, elintezve) VALUES ('teendő', 0, :d, "
                      "0.375, :d, 0.375, "
                      ":r, 1, 1, 15, :a, :e)");
        const DateTimeValue today = Today();
        for (int i = 0; i < todos; ++i) {
            const DateTimeValue day = today + (i % 730) - 365;
            insert.setParam("d", day);
            insert.setParam("r", i % 10 == 0 ? 1 : 0);
            insert.setParam("a", i % 4 == 0 ? QVariant(day + 0.365) : QVariant());
            insert.setParam("e", i % 3 == 0 ? QVariant(day) : QVariant());
            insert.exec();
        }
        transaction.commit();
        dm.DB.exec("ANALYZE");
    }
};

Diary& diary100k()
{
    // The function-local static is built on first call and shared by every benchmark here and by
    // printQueryPlans, so changes one benchmark makes to the table are seen by those that run
    // later.
    static Diary diary(100000);
    return diary;
}

void CompleteRecurringTodo(benchmark::State& state)
{
    Diary& d = diary100k();
    Query pending(d.dm.DB);
    for (auto _ : state) {
        // Finding the lowest open recurring id is kept out of the timing. The timed part covers
        // only opening the cursor, locating the row, CompleteTodo and closing.
        state.PauseTiming();
        pending.setSql(
            "SELECT id FROM todo WHERE ism_tip = 1 AND elintezve IS NULL ORDER BY id LIMIT 1");
        pending.open();
        const qint64 id = pending.value("id").toLongLong();
        pending.close();
        state.ResumeTiming();
        // The cursor is opened and positioned on the chosen id before CompleteTodo is called, and
        // it is closed again on every pass.
        d.dm.Ttodo.open();
        d.dm.Ttodo.locate("id", id);
        benchmark::DoNotOptimize(CompleteTodo(d.dm));
        d.dm.Ttodo.close();
    }
}
BENCHMARK(CompleteRecurringTodo)->Unit(benchmark::kMicrosecond);

void RefreshNextAlert(benchmark::State& state)
{
    Diary& d = diary100k();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadNextAlertMoment(d.dm));
}
BENCHMARK(RefreshNextAlert)->Unit(benchmark::kMicrosecond);

void DispatchQuery(benchmark::State& state)
{
    Diary& d = diary100k();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindDueTodo(d.dm));
}
BENCHMARK(DispatchQuery)->Unit(benchmark::kMicrosecond);

// A tick with nothing due: only a comparison with the cached moment.
void IdleTick(benchmark::State& state)
{
    Diary& d = diary100k();
    AlertDispatcher dispatcher(d.dm);
    dispatcher.RefreshNextAlert();
    FixedClock clock(1.0); // long before every alert
    for (auto _ : state)
        dispatcher.Timer1Timer();
}
BENCHMARK(IdleTick);

// Prints SQLite's plan for the two alert queries; column 3 of EXPLAIN QUERY PLAN output is its
// detail text. Calling diary100k here builds the 100 000-row diary before any timing starts.
void printQueryPlans()
{
    Diary& d = diary100k();
    for (const char* sql : {"SELECT MIN(alert_next) AS m FROM todo WHERE (elintezve IS NULL) AND "
                            "(alert_next IS NOT NULL)",
                            "SELECT id, run FROM todo WHERE (elintezve IS NULL) and (alert_next IS "
                            "NOT NULL) ORDER BY alert_next LIMIT 1"}) {
        QSqlQuery plan(d.dm.DB.connection());
        plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1StringView(sql));
        std::printf("%s\n", sql);
        while (plan.next())
            std::printf("  plan: %s\n", qPrintable(plan.value(3).toString()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs after Initialize has taken its own arguments and before the benchmarks, so the plans
    // appear first in the output.
    printQueryPlans();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
