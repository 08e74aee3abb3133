// The day and week grid: a week reloaded from the generated diary of 100 000
// to-dos up to placed items, and painting a week.
#include "BenchDiary.h"
#include "common/Clock.h"
#include "model/Appointments.h"
#include "views/SchedulerGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

QVector<QDate> weekFromToday()
{
    QVector<QDate> days;
    const QDate first = dtv::toDate(Today());
    for (int i = 0; i < 7; ++i)
        days << first.addDays(i);
    return days;
}

// A grid of the main window's size showing this week.
struct WeekGrid
{
    SchedulerGrid grid;

    explicit WeekGrid(int granularity)
    {
        grid.resize(1000, 620);
        grid.setColumns(weekFromToday());
        grid.setGranularity(granularity);
        grid.show();
    }
};

// From the one query to the items placed in their columns and lanes: what a
// date pick or a filter change costs in the week view.
void WeekReloadToPlacedItems(benchmark::State& state)
{
    GeneratedDiary& d = DiaryWithSeries();
    WeekGrid g(60);
    AppointmentOptions options;
    options.filter.showDone = state.range(0) != 0;
    const QVector<QDate> days = g.grid.columns();
    for (auto _ : state) {
        g.grid.setAppointments(LoadAppointments(d.dm, days.first(), days.last(), options));
        benchmark::DoNotOptimize(g.grid.placedItems().data());
    }
    state.counters["appointments"] = double(g.grid.appointments().size());
}
BENCHMARK(WeekReloadToPlacedItems)->Arg(0)->Arg(1)->ArgName("done")->Unit(benchmark::kMillisecond);

// Placing alone: a week's appointments already loaded.
void PlaceWeek(benchmark::State& state)
{
    GeneratedDiary& d = DiaryWithSeries();
    WeekGrid g(60);
    const QVector<QDate> days = g.grid.columns();
    const QVector<Appointment> week = LoadAppointments(d.dm, days.first(), days.last(), {});
    for (auto _ : state) {
        g.grid.setAppointments(week);
        benchmark::DoNotOptimize(g.grid.placedItems().data());
    }
    state.counters["appointments"] = double(week.size());
}
BENCHMARK(PlaceWeek)->Unit(benchmark::kMillisecond);

// 200 appointments of a busy week, a tenth of them overlapping others.
QVector<Appointment> busyWeek()
{
    QRandomGenerator random(1213);
    QVector<Appointment> out;
    const DateTimeValue first = Today();
    for (int i = 0; i < 200; ++i) {
        Appointment a;
        a.description = QStringLiteral("megbeszélés a %1. ügyfelünkkel a jövő heti tervekről").arg(i);
        a.start = first + random.bounded(7) + random.bounded(24 * 12) / (24.0 * 12);
        a.end = a.start + (15 + random.bounded(8) * 15) / 1440.0;
        a.picture = random.bounded(8);
        a.bellShown = random.bounded(4) == 0;
        a.barColor = random.bounded(5) == 0 ? kAppointmentRed : kAppointmentWhite;
        out << a;
    }
    return out;
}

// One full repaint of the grid's visible area, at 5-minute rows.
void PaintWeek(benchmark::State& state)
{
    WeekGrid g(5);
    const bool generated = state.range(0) != 0;
    if (generated) {
        const QVector<QDate> days = g.grid.columns();
        g.grid.setAppointments(
            LoadAppointments(DiaryWithSeries().dm, days.first(), days.last(), {}));
    } else {
        g.grid.setAppointments(busyWeek());
    }
    g.grid.setTopRow(9 * 12); // 09:00, where the day is busiest
    QImage image(g.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        g.grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["appointments"] = double(g.grid.appointments().size());
}
BENCHMARK(PaintWeek)->Arg(0)->Arg(1)->ArgName("generated")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksOnGeneratedDiaries(argc, argv);
}
