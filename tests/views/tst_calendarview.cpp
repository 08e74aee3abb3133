#include "common/Clock.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"
#include "views/CalendarView.h"
#include "views/FilterPanel.h"
#include "views/SchedulerGrid.h"
#include "views/ViewPopupMenu.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QAction>
#include <QMenu>
#include <QTest>

namespace {

// Sunday; the fixture week runs to Saturday the 19th.
const QDate kSunday(2026, 12, 13);

DateTimeValue at(QDate day, int hour, int minute)
{
    return dtv::fromDate(day) + dtv::encodeTime(hour, minute);
}

Appointment appointment(const char* text, DateTimeValue start, int minutes)
{
    Appointment a;
    a.description = QString::fromUtf8(text);
    a.start = start;
    a.end = start + minutes / 1440.0;
    a.durationMinutes = minutes;
    return a;
}

QVector<QDate> weekFrom(QDate first)
{
    QVector<QDate> days;
    for (int i = 0; i < 7; ++i)
        days << first.addDays(i);
    return days;
}

// A grid the size of the main window's, shown offscreen.
struct ShownGrid
{
    SchedulerGrid grid;
    bool exposed = false;

    explicit ShownGrid(QSize size = {900, 600})
    {
        grid.resize(size);
        grid.setColumns(weekFrom(kSunday));
        grid.show();
        exposed = QTest::qWaitForWindowExposed(&grid);
    }

    // "column row lane/lanes" of each placed item of the appointment, hidden ones marked.
    QStringList placesOf(int appointment) const
    {
        QStringList out;
        for (const SchedulerGrid::PlacedItem& item : grid.placedItems()) {
            if (item.appointment != appointment)
                continue;
            const int row = item.placement.rect.y / grid.rowHeight();
            out << QStringLiteral("%1 %2 %3/%4%5")
                       .arg(item.column)
                       .arg(row)
                       .arg(item.placement.lane)
                       .arg(item.placement.laneCount)
                       .arg(item.hidden ? QStringLiteral(" hidden") : QString());
        }
        return out;
    }

    void click(int column, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                          grid.cellRect(column, row).center());
    }

    // True when no empty space lies below 24:00 in the grid.
    [[nodiscard]] bool filled() const
    {
        const int dayBottom = grid.headerHeight() + grid.rowCount() * grid.rowHeight() -
                              grid.verticalScrollBar()->value();
        return dayBottom >= grid.viewport()->height();
    }
};

} // namespace

class TestCalendarView : public QObject
{
    Q_OBJECT

private slots:
    void appointmentsInColumnsRowsAndLanes_data();
    void appointmentsInColumnsRowsAndLanes();
    void crowdedDayKeepsLanesReadable();
    void granularityChangeKeepsTheGridFilled_data();
    void granularityChangeKeepsTheGridFilled();
    void selectedCellsGiveTheMomentOfNew_data();
    void selectedCellsGiveTheMomentOfNew();
    void pointerAndKeysSelect();
    void weekLoadsFromThePickedDayWithTheFilters();
    void granularityFromTheMenuAndTheSlider();
};

void TestCalendarView::appointmentsInColumnsRowsAndLanes_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<QStringList>("places"); // per appointment, joined by ";"
    // Monday 10:00-11:00 and 10:30-11:30 overlap; 11:00-12:00 starts where the
    // first ends and takes its lane again. Tuesday 23:30 + 60 reaches into
    // Wednesday. A zero-length one on Thursday is still one row high.
    QTest::newRow("60 minutes") << 60
                                << QStringList{"1 10 0/2", "1 10 1/2", "1 11 0/2",
                                               "2 23 0/1;3 0 0/1", "4 0 0/1"};
    QTest::newRow("30 minutes") << 30
                                << QStringList{"1 20 0/2", "1 21 1/2", "1 22 0/2",
                                               "2 47 0/1;3 0 0/1", "4 0 0/1"};
}

void TestCalendarView::appointmentsInColumnsRowsAndLanes()
{
    QFETCH(int, granularity);
    QFETCH(QStringList, places);
    ShownGrid g;
    QVERIFY(g.exposed);
    g.grid.setGranularity(granularity);
    const QDate monday = kSunday.addDays(1);
    g.grid.setAppointments({appointment("A", at(monday, 10, 0), 60),
                            appointment("B", at(monday, 10, 30), 60),
                            appointment("C", at(monday, 11, 0), 60),
                            appointment("éjfélen át", at(monday.addDays(1), 23, 30), 60),
                            appointment("nulla", at(monday.addDays(3), 0, 0), 0)});
    for (int i = 0; i < places.size(); ++i)
        QCOMPARE(g.placesOf(i).join(u';'), places[i]);
    // Side by side, never covering each other.
    const auto& items = g.grid.placedItems();
    QVERIFY(!g.grid.itemRect(items[0]).intersects(g.grid.itemRect(items[1])));
    QVERIFY(!g.grid.itemRect(items[1]).intersects(g.grid.itemRect(items[2])));
}

void TestCalendarView::crowdedDayKeepsLanesReadable()
{
    ShownGrid g;
    QVERIFY(g.exposed);
    QVector<Appointment> many;
    for (int i = 0; i < 500; ++i)
        many << appointment(QStringLiteral("tétel %1").arg(i).toUtf8().constData(),
                            at(kSunday.addDays(2), 9, 0), 120);
    g.grid.setAppointments(many);
    int shown = 0;
    for (const SchedulerGrid::PlacedItem& item : g.grid.placedItems()) {
        if (item.hidden)
            continue;
        ++shown;
        QVERIFY(item.placement.rect.width >= SchedulerGrid::kMinimumLaneWidth);
        QCOMPARE(item.column, 2);
    }
    QCOMPARE(int(g.grid.placedItems().size()), 500);
    QVERIFY(shown > 1 && shown < 500);
    // The tool tip of a drawn one names the others, up to a count.
    const SchedulerGrid::PlacedItem& first = g.grid.placedItems().front();
    const QString tip = g.grid.toolTipAt(g.grid.itemRect(first).center());
    QVERIFY2(tip.contains(QStringLiteral("+%1").arg(500 - shown - 12)), qPrintable(tip));
}

void TestCalendarView::granularityChangeKeepsTheGridFilled_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("topMinute");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expectedTopMinute");
    // The time at the top stays, unless the day would end above the grid's bottom.
    QTest::newRow("15 to 60 at 22:30") << 15 << 22 * 60 + 30 << 60 << -1;
    QTest::newRow("60 to 5 at 08:00") << 60 << 8 * 60 << 5 << 8 * 60;
    QTest::newRow("5 to 30 at 23:00") << 5 << 23 * 60 << 30 << -1;
    QTest::newRow("30 to 10 at 00:00") << 30 << 0 << 10 << 0;
}

void TestCalendarView::granularityChangeKeepsTheGridFilled()
{
    QFETCH(int, from);
    QFETCH(int, topMinute);
    QFETCH(int, to);
    QFETCH(int, expectedTopMinute);
    ShownGrid g({700, 300}); // a low window: the day needs scrolling at every row length
    QVERIFY(g.exposed);
    g.grid.setGranularity(from);
    g.grid.setTopRow(topMinute / from);
    QVERIFY(g.filled());
    g.grid.setGranularity(to);
    QCOMPARE(g.grid.granularity(), to);
    QVERIFY(g.filled());
    if (expectedTopMinute >= 0)
        QCOMPARE(g.grid.topRow() * to, expectedTopMinute);
    else // moved up just so far that the last row is the bottom one
        QVERIFY(g.grid.topRow() + g.grid.visibleRowCount() >= g.grid.rowCount());
}

void TestCalendarView::selectedCellsGiveTheMomentOfNew_data()
{
    QTest::addColumn<int>("granularity");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<DateTimeValue>("start");
    QTest::addColumn<int>("minutes");
    const QDate monday = kSunday.addDays(1);
    QTest::newRow("two half hours") << 30 << 20 << 21 << at(monday, 10, 0) << 60;
    QTest::newRow("dragged upwards") << 30 << 21 << 20 << at(monday, 10, 0) << 60;
    QTest::newRow("the day's last slot") << 60 << 23 << 23 << at(monday, 23, 0) << 60;
    QTest::newRow("to the last of 5 minutes") << 5 << 280 << 287 << at(monday, 23, 20) << 40;
}

void TestCalendarView::selectedCellsGiveTheMomentOfNew()
{
    QFETCH(int, granularity);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(DateTimeValue, start);
    QFETCH(int, minutes);
    ShownGrid g;
    QVERIFY(g.exposed);
    g.grid.setGranularity(granularity);
    g.grid.setCurrentCell(1, firstRow);
    g.grid.setCurrentCell(1, lastRow, true);
    const PresetMoment moment = g.grid.selectedCellsMoment();
    QCOMPARE(moment.durationMinutes, minutes);
    QVERIFY(qAbs(moment.start - start) < 0.5 / 86400);
}

void TestCalendarView::pointerAndKeysSelect()
{
    ShownGrid g;
    QVERIFY(g.exposed);
    const QDate monday = kSunday.addDays(1);
    g.grid.setAppointments({appointment("A", at(monday, 10, 0), 60),
                            appointment("B", at(monday.addDays(2), 8, 0), 60)});
    QSignalSpy selection(&g.grid, &SchedulerGrid::selectionChanged);

    // A click on an appointment selects it; a click on an empty cell lets it go.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {},
                      g.grid.itemRect(g.grid.placedItems()[0]).center());
    QCOMPARE(g.grid.selectedAppointment(), 0);
    g.click(4, 6);
    QCOMPARE(g.grid.selectedAppointment(), -1);
    QCOMPARE(selection.count(), 2);
    QCOMPARE(g.grid.currentColumn(), 4);
    QCOMPARE(g.grid.currentRow(), 6);

    // Shift extends the range in the column; a shift-click elsewhere too.
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(g.grid.firstSelectedRow(), 6);
    QCOMPARE(g.grid.lastSelectedRow(), 8);
    g.click(4, 3, Qt::ShiftModifier);
    QCOMPARE(g.grid.firstSelectedRow(), 3);
    QCOMPARE(g.grid.lastSelectedRow(), 6);

    // Home, End and the sides move the cell and scroll it into view.
    QTest::keyClick(&g.grid, Qt::Key_End);
    QCOMPARE(g.grid.currentRow(), g.grid.rowCount() - 1);
    QVERIFY(g.grid.viewport()->rect().contains(g.grid.cellRect(4, g.grid.currentRow()).center()));
    QTest::keyClick(&g.grid, Qt::Key_Home);
    QTest::keyClick(&g.grid, Qt::Key_Left);
    QCOMPARE(g.grid.currentRow(), 0);
    QCOMPARE(g.grid.currentColumn(), 3);
    QCOMPARE(g.grid.firstSelectedRow(), g.grid.lastSelectedRow());

    // Tab steps through the appointments in column order, then leaves the grid.
    QTest::keyClick(&g.grid, Qt::Key_Tab);
    QCOMPARE(g.grid.selectedAppointment(), 0);
    QTest::keyClick(&g.grid, Qt::Key_Tab);
    QCOMPARE(g.grid.selectedAppointment(), 1);
    QCOMPARE(g.grid.currentColumn(), 3);

    // Enter and a double click ask for the appointment or the cells to be opened.
    QSignalSpy activated(&g.grid, &SchedulerGrid::activated);
    QTest::keyClick(&g.grid, Qt::Key_Return);
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.grid.cellRect(6, 12).center());
    QCOMPARE(activated.count(), 2);
    QCOMPARE(g.grid.selectedAppointment(), -1);
}

void TestCalendarView::weekLoadsFromThePickedDayWithTheFilters()
{
    FixedClock clock(2026, 12, 13, 9, 0);
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    const QDate thursday(2026, 12, 17);
    const auto todo = [&dm](const char* text, DateTimeValue start, QVariant done = {}) {
        return AddTodo(dm, {{"leiras", QString::fromUtf8(text)},
                            {"tip", 0},
                            {"datum_tol", dtv::datePart(start)},
                            {"ido_tol", dtv::timePart(start)},
                            {"datum_ig", dtv::datePart(start)},
                            {"ido_ig", dtv::timePart(start)},
                            {"duration", 30},
                            {"elintezve", done}});
    };
    const qint64 meeting = todo("megbeszélés", at(thursday, 9, 0));
    todo("fogorvos", at(thursday.addDays(6), 14, 0));
    todo("elmúlt", at(thursday.addDays(-1), 9, 0));
    todo("kész", at(thursday.addDays(1), 9, 0), at(thursday, 8, 0));

    FilterPanel filters(dm.DB);
    CalendarView view(dm, filters);
    view.resize(900, 600);
    view.show();
    filters.DTP->setSelectedDate(thursday);
    view.ShowDayWeekGrid(true);
    const SchedulerGrid& grid = *view.JvTFDays1;
    QCOMPARE(grid.columns().first(), thursday);
    QCOMPARE(grid.columns().last(), thursday.addDays(6)); // Thursday to Wednesday
    const auto shown = [&grid] {
        QStringList texts;
        for (const Appointment& a : grid.appointments())
            texts << a.description;
        texts.sort();
        return texts.join(u',');
    };
    QCOMPARE(shown(), QStringLiteral("fogorvos,megbeszélés"));
    QVERIFY(view.apptEventsEnabled());

    filters.CHBszur_elintezve1->setChecked(true);
    view.ShowDayWeekGrid(true);
    QCOMPARE(shown(), QStringLiteral("fogorvos,kész,megbeszélés"));
    filters.Eszur_leiras->setText(QStringLiteral("MEGBESZ"));
    view.ShowDayWeekGrid(true);
    QCOMPARE(shown(), QStringLiteral("megbeszélés"));

    // The day view shows the picked day only; selecting gives the to-do to modify.
    filters.Eszur_leiras->clear();
    view.ShowDayWeekGrid(false);
    QCOMPARE(grid.columns().size(), 1);
    QCOMPARE(shown(), QStringLiteral("megbeszélés"));
    QCOMPARE(view.selectedTodoId(), -1);
    QVERIFY(view.selectTodo(meeting));
    QCOMPARE(view.selectedTodoId(), meeting);
    QCOMPARE(filters.Pstatus_o1->text(), QStringLiteral("1 db"));
}

void TestCalendarView::granularityFromTheMenuAndTheSlider()
{
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    FilterPanel filters(dm.DB);
    CalendarView view(dm, filters);
    ViewPopupMenu menu(filters);
    QCOMPARE(view.JvTFDays1->granularity(), 60); // the slider starts at 60 minutes
    const struct
    {
        const char* item;
        int position;
        int minutes;
    } items[] = {{"N5percenknt1", 0, 5},   {"N10percenknt1", 1, 10}, {"N15percenknt1", 2, 15},
                 {"N30percenknt1", 3, 30}, {"N60percenknt1", 4, 60}};
    for (const auto& [item, position, minutes] : items) {
        auto* action = menu.Beoszts1->findChild<QAction*>(QLatin1StringView(item));
        QVERIFY2(action, item);
        action->trigger();
        QCOMPARE(filters.TBbeosztas->value(), position);
        QCOMPARE(view.JvTFDays1->granularity(), minutes);
        QCOMPARE(filters.TBbeosztas->toolTip(), QStringLiteral("%1 perc").arg(minutes));
    }
}

QTEST_MAIN(TestCalendarView)
#include "tst_calendarview.moc"
