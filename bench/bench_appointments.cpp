// Loading the day and week views from a generated diary of 100 000 to-dos.
#include "BenchDiary.h"
#include "common/Clock.h"
#include "common/FieldValues.h"
#include "model/Appointments.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QSqlDriver>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

void LoadView(benchmark::State& state)
{
    GeneratedDiary& d = DiaryWithSeries();
    const int days = int(state.range(0));
    AppointmentOptions options;
    options.filter.showDone = true;
    options.showAnytime = state.range(1) != 0;
    const QDate first = dtv::toDate(Today());
    const QDate last = first.addDays(days - 1);
    qsizetype count = 0;
    for (auto _ : state) {
        const QVector<Appointment> appointments = LoadAppointments(d.dm, first, last, options);
        count = appointments.size();
        benchmark::DoNotOptimize(appointments.data());
    }
    state.counters["appointments"] = double(count);
}
BENCHMARK(LoadView)
    ->ArgsProduct({{1, 7}, {0, 1}})
    ->ArgNames({"days", "anytime"})
    ->Unit(benchmark::kMillisecond);

// Only the pending to-dos, as a user who hides the done ones sees the week.
void LoadPendingWeek(benchmark::State& state)
{
    GeneratedDiary& d = DiaryWithSeries();
    AppointmentOptions options;
    const QDate first = dtv::toDate(Today());
    qsizetype count = 0;
    for (auto _ : state) {
        const QVector<Appointment> appointments =
            LoadAppointments(d.dm, first, first.addDays(6), options);
        count = appointments.size();
        benchmark::DoNotOptimize(appointments.data());
    }
    state.counters["appointments"] = double(count);
}
BENCHMARK(LoadPendingWeek)->Unit(benchmark::kMillisecond);

// The same statement on the same file through the SQLite C interface alone,
// every column of every row read as its stored type: the floor under
// LoadPendingWeek.
void BareSqlitePendingWeek(benchmark::State& state)
{
    GeneratedDiary& d = DiaryWithSeries();
    const QDate first = dtv::toDate(Today());
    const AppointmentsStatement statement =
        BuildAppointmentsStatement(first, first.addDays(6), AppointmentOptions());
    // The diary's own connection: it holds the file's lock.
    auto* db = *static_cast<sqlite3* const*>(d.dm.DB.connection().driver()->handle().constData());
    qint64 rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = statement.sql.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) !=
            SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        for (auto it = statement.params.constBegin(); it != statement.params.constEnd(); ++it) {
            const int index =
                sqlite3_bind_parameter_index(stmt, (u':' + it.key()).toUtf8().constData());
            sqlite3_bind_double(stmt, index, it.value().toDouble());
        }
        rows = 0;
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: sum += double(sqlite3_column_int64(stmt, c)); break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(stmt, c); break;
                case SQLITE_TEXT: sum += sqlite3_column_bytes(stmt, c) + *sqlite3_column_text(stmt, c); break;
                default: break;
                }
            }
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BareSqlitePendingWeek)->Unit(benchmark::kMillisecond);

// The one query with its range condition over every row, and no row to read:
// both status boxes unchecked.
void QueryWithoutRows(benchmark::State& state)
{
    GeneratedDiary& d = DiaryWithSeries();
    AppointmentOptions options;
    options.filter.showPending = false;
    const QDate first = dtv::toDate(Today());
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadAppointments(d.dm, first, first.addDays(6), options));
}
BENCHMARK(QueryWithoutRows)->Unit(benchmark::kMillisecond);

// The computation alone, on the rows that reach into the week, read beforehand:
// what the week costs once its rows are in memory.
void AppointmentsOfTheWeeksRows(benchmark::State& state)
{
    const QDate first = dtv::toDate(Today());
    const QDate last = first.addDays(6);
    AppointmentOptions options;
    options.filter.showDone = true;
    options.showAnytime = state.range(0) != 0;
    static const QVector<std::pair<TodoRecord, AppointmentCategory>> rows = [&] {
        GeneratedDiary& d = DiaryWithSeries();
        AppointmentOptions every = options;
        every.showAnytime = true;
        QVector<std::pair<TodoRecord, AppointmentCategory>> shown;
        Query q(d.dm.DB);
        q.setSql("SELECT todo.*, kategoria.kep AS kep, kategoria.nev AS kategorianev FROM todo "
                 "LEFT JOIN kategoria ON kategoria.id = todo.kategoria");
        for (q.open(); !q.eof(); q.next()) {
            const TodoRecord todo = ReadTodoRecord(q);
            const AppointmentCategory category{IntOr(q.value("kep"), -1),
                                               q.value("kategorianev").toString()};
            if (!AppointmentsOf(todo, category, first, last, every).isEmpty())
                shown.push_back({todo, category});
        }
        return shown;
    }();
    QVector<Appointment> out;
    for (auto _ : state) {
        out.clear();
        for (const auto& [todo, category] : rows)
            AppendAppointments(out, todo, category, OccurrencesToShow(todo, first, last), first,
                               last, options);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rows"] = double(rows.size());
    state.counters["appointments"] = double(out.size());
}
BENCHMARK(AppointmentsOfTheWeeksRows)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("anytime")
    ->Unit(benchmark::kMillisecond);

// A series left pending for two years, shown in this week: the walk of its
// rule does not start at the stored occurrence.
void StaleSeriesOccurrences(benchmark::State& state)
{
    TodoRecord todo;
    todo.id = 1;
    todo.tip = TodoKind::AtMoment;
    todo.datum_tol = todo.datum_ig = Today() - 730;
    todo.ido_tol = todo.ido_ig = dtv::encodeTime(9, 0);
    todo.rule.ism_tip = int(state.range(0));
    todo.rule.hn = {true, false, false, true, false, false, false};
    todo.rule.ism_nap = 15;
    todo.rule.ism_ho = 5;
    const QDate first = dtv::toDate(Today());
    for (auto _ : state)
        benchmark::DoNotOptimize(OccurrencesToShow(todo, first, first.addDays(6)));
}
BENCHMARK(StaleSeriesOccurrences)->DenseRange(1, 6)->ArgName("rule");

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarksOnGeneratedDiaries(argc, argv);
}
