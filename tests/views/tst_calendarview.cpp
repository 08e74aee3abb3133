#include "common/Clock.h"
#include "common/TextConstants.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"
#include "views/CalendarView.h"
#include "views/FilterPanel.h"
#include "views/SchedulerGrid.h"
#include "views/ViewPopupMenu.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QShortcut>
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

// Values count in days, as the minutes / 1440.0 in appointment shows, so the time of day is a
// fraction added to the day's value.
DateTimeValue at(QDate day, int hour, int minute)
{
    return dtv::fromDate(day) + dtv::encodeTime(hour, minute);
}

// The end is derived in days: 60 minutes adds 60/1440 ≈ 0.0417 of a day. A 0-minute appointment
// ends where it starts. durationMinutes is set alongside the end, so the two agree.
Appointment appointment(const char* text, DateTimeValue start, int minutes)
{
    Appointment a;
    a.description = QString::fromUtf8(text);
    a.start = start;
    a.end = start + minutes / 1440.0;
    a.durationMinutes = minutes;
    return a;
}

// Seven consecutive days starting at first. From kSunday this runs from Sunday the 13th to
// Saturday the 19th, so column 1 is Monday and column 4 is Thursday.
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

    // The result of the expose wait is kept so that each test can QVERIFY it before it relies on
    // geometry or sends mouse events.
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
            // The expected rows, 10 for 10:00 at 60 minutes and 20 at 30 minutes, rely on rect.y
            // counting from the start of the day.
            const int row = item.placement.rect.y / grid.rowHeight();
            // Column 1, row 10, lane 0 of 2 gives "1 10 0/2". A hidden item gets " hidden"
            // appended.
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
        // The point is the centre of the cell in viewport coordinates, so the click always lands
        // inside the cell whatever the row height.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                          grid.cellRect(column, row).center());
    }

    // True when no empty space lies below 24:00 in the grid.
    [[nodiscard]] bool filled() const
    {
        // This is where 24:00 sits in viewport pixels: the header plus all rows, minus how far the
        // grid has scrolled. For example, a header of 30, 24 rows of 20 pixels and a scroll of 200
        // give 310. With a 300-pixel viewport that counts as filled.
        const int dayBottom = grid.headerHeight() + grid.rowCount() * grid.rowHeight() -
                              grid.verticalScrollBar()->value();
        return dayBottom >= grid.viewport()->height();
    }
};

// A press, moves with the button held, and a release, as a hand on a mouse makes them.
void dragWithMouse(QWidget* widget, QPoint from, QPoint to)
{
    // The events are sent straight to the widget, so they are handled before send returns and no
    // event-loop wait is needed between steps.
    const auto send = [widget](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // There are four intermediate moves, and the last one lands on to. From (0,0) to (100,40) the
    // moves go to (25,10), (50,20), (75,30) and (100,40).
    for (int step = 1; step <= 4; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::LeftButton);
    // The release carries NoButton because no button is held once it has been let go.
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// A diary with one category, a week view from Sunday on it, in a window with
// the main window's Esc key.
struct WeekOnDiary
{
    // The clock pins now to the Sunday at 09:00. Members are built top to bottom and destroyed
    // bottom to top. So the clock is in place before the diary opens, and the window and its view
    // go before dm, and dm before its folder.
    FixedClock clock{2026, 12, 13, 9, 0};
    TempProgramFolder folder;
    TDM dm;
    QMainWindow window;
    FilterPanel* filters = nullptr;
    CalendarView* view = nullptr;
    int escapes = 0; // times the window's Esc shortcut fired

    WeekOnDiary()
    {
        dm.openMain(folder.path());
        Query q(dm.DB);
        // Category 4 with picture 92 is what meeting() files to-dos under. It is also the picture
        // the quick-entry test expects.
        q.setSql("INSERT INTO kategoria (id, nev, kep, ord) VALUES (4, 'munka', 92, 1)");
        q.exec();
        // The panel and the view are parented to central, which the window takes over through
        // setCentralWidget. They are therefore deleted with the window, and the raw pointers do
        // not own them.
        auto* central = new QWidget(&window);
        auto* row = new QHBoxLayout(central);
        filters = new FilterPanel(dm.DB, central);
        // The view is given the panel, so the panel has to be built first.
        view = new CalendarView(dm, *filters, central);
        row->addWidget(view, 1);
        row->addWidget(filters);
        window.setCentralWidget(central);
        // The shortcut counts activations so that tests can check that Esc pressed in the grid's
        // editor never reaches the window.
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
        QObject::connect(esc, &QShortcut::activated, [this] { ++escapes; });
        window.resize(1100, 700);
        window.show();
        // The test rows treat -1 as all categories; the quick-entry test later passes 4 to pick
        // the inserted one.
        filters->FillCategoryFilter(-1);
        // Picking kSunday makes the week views start on Sunday, matching the columns in ShownGrid.
        filters->DTP->setSelectedDate(kSunday);
    }

    SchedulerGrid& grid() { return *view->JvTFDays1; }

    qint64 meeting(DateTimeValue start, int minutes = 60)
    {
        // The stored end repeats the start, so only duration carries the length. Every meeting is
        // tip 0, prioritas 3 and kategoria 4.
        return AddTodo(dm, {{"leiras", QStringLiteral("megbeszélés")},
                            {"tip", 0},
                            {"datum_tol", dtv::datePart(start)},
                            {"ido_tol", dtv::timePart(start)},
                            {"datum_ig", dtv::datePart(start)},
                            {"ido_ig", dtv::timePart(start)},
                            {"duration", minutes},
                            {"prioritas", 3},
                            {"kategoria", 4}});
    }

    // This returns the rect of the first placed piece of the appointment. When nothing is placed
    // it returns an empty QRect, so a drag from it would start near the top-left corner.
    QRect rectOf(int appointment)
    {
        for (const SchedulerGrid::PlacedItem& item : grid().placedItems()) {
            if (item.appointment == appointment)
                return grid().itemRect(item);
        }
        return {};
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
    void dragMovesAndResizesTheToDo();
    void textInPlaceAndQuickEntry_data();
    void textInPlaceAndQuickEntry();
    void menuPresetsAreTheOnesOffered_data();
    void menuPresetsAreTheOnesOffered();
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
    // At 30 minutes each row is half as long, so the row numbers double. 10:00 is row 20, 10:30 is
    // row 21 and 11:00 is row 22. Tuesday 23:30 falls in row 47 and continues on Wednesday in row
    // 0.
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
    // Each appointment's pieces are joined with ";", so the one crossing midnight compares as its
    // Tuesday and Wednesday parts together.
    for (int i = 0; i < places.size(); ++i)
        QCOMPARE(g.placesOf(i).join(u';'), places[i]);
    // Side by side, never covering each other.
    const auto& items = g.grid.placedItems();
    // The test takes placed items 0, 1 and 2 to be A, B and C.
    QVERIFY(!g.grid.itemRect(items[0]).intersects(g.grid.itemRect(items[1])));
    QVERIFY(!g.grid.itemRect(items[1]).intersects(g.grid.itemRect(items[2])));
}

void TestCalendarView::crowdedDayKeepsLanesReadable()
{
    ShownGrid g;
    QVERIFY(g.exposed);
    QVector<Appointment> many;
    // All 500 appointments start at 9:00 on Tuesday, column 2, and each lasts two hours, so every
    // one of them overlaps all the others.
    for (int i = 0; i < 500; ++i)
        many << appointment(QStringLiteral("tétel %1").arg(i).toUtf8().constData(),
                            at(kSunday.addDays(2), 9, 0), 120);
    g.grid.setAppointments(many);
    int shown = 0;
    for (const SchedulerGrid::PlacedItem& item : g.grid.placedItems()) {
        if (item.hidden)
            continue;
        ++shown;
        // No drawn lane may be narrower than kMinimumLaneWidth, which is why only some of the 500
        // can be drawn.
        QVERIFY(item.placement.rect.width >= SchedulerGrid::kMinimumLaneWidth);
        QCOMPARE(item.column, 2);
    }
    QCOMPARE(int(g.grid.placedItems().size()), 500);
    // Every appointment is still placed, but some must be hidden and more than one must be drawn.
    QVERIFY(shown > 1 && shown < 500);
    // The tool tip of a drawn one names the others, up to a count.
    const SchedulerGrid::PlacedItem& first = g.grid.placedItems().front();
    const QString tip = g.grid.toolTipAt(g.grid.itemRect(first).center());
    // The expected text implies that the tip names 12 hidden appointments and counts the rest.
    // With 20 drawn there are 480 hidden, 12 are named, and the tip shows "+468".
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
    // The top row is the minute divided by the row length. 22:30 is 1350 minutes, so at 15 minutes
    // it is row 90; 08:00 at 60 minutes is row 8.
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
    // Rows 20 and 21 at 30 minutes are 10:00 to 11:00. The upward drag selects the same rows and
    // must give the same start.
    QTest::newRow("two half hours") << 30 << 20 << 21 << at(monday, 10, 0) << 60;
    QTest::newRow("dragged upwards") << 30 << 21 << 20 << at(monday, 10, 0) << 60;
    QTest::newRow("the day's last slot") << 60 << 23 << 23 << at(monday, 23, 0) << 60;
    // At 5 minutes a day has 288 rows. Row 280 is 1400 minutes, which is 23:20, and rows 280 to
    // 287 are 8 rows, or 40 minutes, ending at 24:00.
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
    // The second call passes true, so the selection is extended from the first cell instead of
    // moving the current cell.
    g.grid.setCurrentCell(1, lastRow, true);
    const PresetMoment moment = g.grid.selectedCellsMoment();
    QCOMPARE(moment.durationMinutes, minutes);
    // The start is compared within half a second, 0.5/86400 of a day, because the times are
    // floating-point day values.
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
    // Clicking the centre of A selects appointment index 0.
    QCOMPARE(g.grid.selectedAppointment(), 0);
    g.click(4, 6);
    QCOMPARE(g.grid.selectedAppointment(), -1);
    // One change is counted for selecting A and one for letting it go.
    QCOMPARE(selection.count(), 2);
    QCOMPARE(g.grid.currentColumn(), 4);
    QCOMPARE(g.grid.currentRow(), 6);

    // Shift extends the range in the column; a shift-click elsewhere too.
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(g.grid.firstSelectedRow(), 6);
    // Two Shift+Down presses from row 6 stretch the range to rows 6 to 8.
    QCOMPARE(g.grid.lastSelectedRow(), 8);
    g.click(4, 3, Qt::ShiftModifier);
    QCOMPARE(g.grid.firstSelectedRow(), 3);
    // The anchor stays on row 6, so a shift-click on row 3 turns the range into rows 3 to 6.
    QCOMPARE(g.grid.lastSelectedRow(), 6);

    // Home, End and the sides move the cell and scroll it into view.
    QTest::keyClick(&g.grid, Qt::Key_End);
    QCOMPARE(g.grid.currentRow(), g.grid.rowCount() - 1);
    // After End the current cell's centre must lie inside the viewport, which shows that the grid
    // scrolled to it.
    QVERIFY(g.grid.viewport()->rect().contains(g.grid.cellRect(4, g.grid.currentRow()).center()));
    QTest::keyClick(&g.grid, Qt::Key_Home);
    QTest::keyClick(&g.grid, Qt::Key_Left);
    QCOMPARE(g.grid.currentRow(), 0);
    QCOMPARE(g.grid.currentColumn(), 3);
    // Home and Left without Shift collapse the range to the single current cell, now column 3, row
    // 0.
    QCOMPARE(g.grid.firstSelectedRow(), g.grid.lastSelectedRow());

    // Tab steps through the appointments in column order, then leaves the grid.
    QTest::keyClick(&g.grid, Qt::Key_Tab);
    QCOMPARE(g.grid.selectedAppointment(), 0);
    QTest::keyClick(&g.grid, Qt::Key_Tab);
    // B is on Wednesday, column 3, so it comes after A on Monday, column 1.
    QCOMPARE(g.grid.selectedAppointment(), 1);
    QCOMPARE(g.grid.currentColumn(), 3);

    // Enter and a double click ask for the appointment or the cells to be opened.
    QSignalSpy activated(&g.grid, &SchedulerGrid::activated);
    QTest::keyClick(&g.grid, Qt::Key_Return);
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, g.grid.cellRect(6, 12).center());
    // Return activates the selected B. The double click on the empty Friday cell (6, 12) activates
    // the cells and leaves no appointment selected.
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
    // Every to-do lasts 30 minutes. The done argument goes into elintezve and is null unless one
    // is given.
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
    // The week from Thursday to Wednesday includes the Thursday meeting and the next Wednesday's
    // fogorvos. The previous Wednesday's row lies outside it, and the Friday row is marked done.
    const qint64 meeting = todo("megbeszélés", at(thursday, 9, 0));
    todo("fogorvos", at(thursday.addDays(6), 14, 0));
    todo("elmúlt", at(thursday.addDays(-1), 9, 0));
    todo("kész", at(thursday.addDays(1), 9, 0), at(thursday, 8, 0));

    FilterPanel filters(dm.DB);
    CalendarView view(dm, filters);
    view.resize(900, 600);
    view.show();
    filters.DTP->setSelectedDate(thursday);
    // true asks for the week from the picked day and false for that day alone, as the checks below
    // show.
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

    // With the done filter checked, the done Friday row appears as well.
    filters.CHBszur_elintezve1->setChecked(true);
    view.ShowDayWeekGrid(true);
    QCOMPARE(shown(), QStringLiteral("fogorvos,kész,megbeszélés"));
    // The upper-case filter text must still find "megbeszélés", so the test expects the
    // description match to ignore case.
    filters.Eszur_leiras->setText(QStringLiteral("MEGBESZ"));
    view.ShowDayWeekGrid(true);
    QCOMPARE(shown(), QStringLiteral("megbeszélés"));

    // The day view shows the picked day only; selecting gives the to-do to modify.
    filters.Eszur_leiras->clear();
    // The text filter is cleared first, so the day view's single row comes from the picked day
    // alone.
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
    // The slider starts at 60 minutes, which is position 4 in the table below.
    QCOMPARE(view.JvTFDays1->granularity(), 60); // the slider starts at 60 minutes
    const struct
    {
        const char* item;
        int position;
        int minutes;
    } items[] = {{"N5percenknt1", 0, 5},   {"N10percenknt1", 1, 10}, {"N15percenknt1", 2, 15},
                 {"N30percenknt1", 3, 30}, {"N60percenknt1", 4, 60}};
    // Each action is found by its object name under Beoszts1. Triggering it must move the slider
    // to the listed position and set both the grid's row length and the slider's tool tip.
    for (const auto& [item, position, minutes] : items) {
        auto* action = menu.Beoszts1->findChild<QAction*>(QLatin1StringView(item));
        QVERIFY2(action, item);
        action->trigger();
        QCOMPARE(filters.TBbeosztas->value(), position);
        QCOMPARE(view.JvTFDays1->granularity(), minutes);
        QCOMPARE(filters.TBbeosztas->toolTip(), QStringLiteral("%1 perc").arg(minutes));
    }
}

void TestCalendarView::dragMovesAndResizesTheToDo()
{
    WeekOnDiary w;
    const QDate monday = kSunday.addDays(1);
    const qint64 id = w.meeting(at(monday, 10, 0));
    // Position 3 on the slider is 30 minutes, so row n starts at n × 30 minutes.
    w.filters->setGranularityPosition(3); // 30 minutes
    w.view->ShowDayWeekGrid(true);
    QCOMPARE(w.grid().appointments().size(), 1);

    // Grabbed in its first half hour, dropped on Tuesday's 14:30 row.
    const QRect item = w.rectOf(0);
    // The press lands 3 pixels below the top edge, inside the first half hour, so the drag moves
    // the item. The drop on column 2, row 29 is Tuesday at 14:30.
    dragWithMouse(w.grid().viewport(), {item.center().x(), item.top() + 3},
                  w.grid().cellRect(2, 29).center());
    QCOMPARE(TodoField(w.dm, id, "datum_tol").toDouble(), dtv::fromDate(monday.addDays(1)));
    QVERIFY(qAbs(TodoField(w.dm, id, "ido_tol").toDouble() - dtv::encodeTime(14, 30)) < 1e-6);
    // A move keeps the length, so the duration stays at 60.
    QCOMPARE(TodoField(w.dm, id, "duration").toInt(), 60);
    QCOMPARE(w.grid().appointments()[0].start, at(monday.addDays(1), 14, 30));

    // Its lower edge pulled down one row: 90 minutes.
    const QRect moved = w.rectOf(0);
    // Pressing just above the lower edge grabs it for resizing. The item now fills rows 29 and 30,
    // 14:30 to 15:30. Dropping on row 31 extends it to 16:00, which is 90 minutes.
    dragWithMouse(w.grid().viewport(), {moved.center().x(), moved.bottom() - 1},
                  w.grid().cellRect(2, 31).center());
    QCOMPARE(TodoField(w.dm, id, "duration").toInt(), 90);

    // A to-do of several days stays where it was, with the warning.
    RecordingPrompterScope prompts;
    // This to-do runs from Monday 0:00 to the end of Tuesday. It spans two days, so dragging it
    // must be refused.
    const qint64 interval = AddTodo(w.dm, {{"leiras", QStringLiteral("festés")},
                                           {"tip", int(TodoKind::Interval)},
                                           {"datum_tol", dtv::fromDate(monday)},
                                           {"ido_tol", 0.0},
                                           {"datum_ig", dtv::fromDate(monday.addDays(1))},
                                           {"ido_ig", dtv::kEndOfDay}});
    w.view->ShowDayWeekGrid(true);
    // The appointment's index is looked up after the reload instead of assuming where it landed in
    // the order.
    int several = -1;
    for (int i = 0; i < w.grid().appointments().size(); ++i) {
        if (w.grid().appointments()[i].todoId == interval)
            several = i;
    }
    QVERIFY(several >= 0);
    const QRect grey = w.rectOf(several);
    dragWithMouse(w.grid().viewport(), grey.center(), w.grid().cellRect(5, 30).center());
    // Exactly one message is expected, and its text must be the constant text for that key.
    QCOMPARE(prompts.prompter.messages.size(), 1);
    QCOMPARE(prompts.prompter.messages.first().text, ConstText(u"SXZirpaTodoNotEditable"));
    QCOMPARE(TodoField(w.dm, interval, "datum_tol").toDouble(), dtv::fromDate(monday));

    // A move the diary refuses is reported, and the grid shows the stored place again.
    QVERIFY(w.dm.DB.connection().exec("PRAGMA query_only = 1").lastError().text().isEmpty());
    int meetingIndex = -1;
    for (int i = 0; i < w.grid().appointments().size(); ++i) {
        if (w.grid().appointments()[i].todoId == id)
            meetingIndex = i;
    }
    const QRect before = w.rectOf(meetingIndex);
    dragWithMouse(w.grid().viewport(), {before.center().x(), before.top() + 3},
                  w.grid().cellRect(4, 20).center());
    QCOMPARE(prompts.prompter.messages.size(), 2);
    QCOMPARE(prompts.prompter.messages.last().kind, Prompter::MessageKind::Error);
    // The stored date is still Tuesday, from the first move, and the grid must show the to-do at
    // its stored Tuesday 14:30 place instead of the drop point.
    QCOMPARE(TodoField(w.dm, id, "datum_tol").toDouble(), dtv::fromDate(monday.addDays(1)));
    bool shownWhereStored = false;
    for (const Appointment& a : w.grid().appointments())
        shownWhereStored = shownWhereStored || (a.todoId == id && a.start == at(monday.addDays(1), 14, 30));
    QVERIFY(shownWhereStored);
    // This restores writes on the connection that dm keeps using.
    w.dm.DB.connection().exec("PRAGMA query_only = 0");
}

void TestCalendarView::textInPlaceAndQuickEntry_data()
{
    QTest::addColumn<bool>("withCategory");
    QTest::newRow("all categories") << false;
    QTest::newRow("category picked") << true;
}

void TestCalendarView::textInPlaceAndQuickEntry()
{
    QFETCH(bool, withCategory);
    WeekOnDiary w;
    const QDate tuesday = kSunday.addDays(2);
    const qint64 id = w.meeting(at(tuesday, 9, 0));
    // Picking category 4 makes a quick entry carry that category. The checks below expect
    // kategoria 4 and picture 92, or null and -1 when no category is picked.
    if (withCategory)
        w.filters->FillCategoryFilter(4);
    w.view->ShowDayWeekGrid(true);
    SchedulerGrid& grid = w.grid();
    grid.setFocus();

    // F2 opens the editor after the text; Esc throws the typing away, and
    // only the editor closes.
    grid.selectAppointment(0);
    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(grid.isEditingText());
    // The editor opens with the cursor after the last character and nothing selected, so typing
    // appends.
    QCOMPARE(grid.textEditor()->cursorPosition(), int(grid.textEditor()->text().size()));
    QVERIFY(!grid.textEditor()->hasSelectedText());
    QTest::keyClicks(grid.textEditor(), " holnap");
    QTest::keyClick(grid.textEditor(), Qt::Key_Escape);
    QVERIFY(!grid.isEditingText());
    // Esc closed only the editor: the window's shortcut count is still 0.
    QCOMPARE(w.escapes, 0);
    QCOMPARE(TodoField(w.dm, id, "leiras").toString(), QStringLiteral("megbeszélés"));
    // Typed onto the selected appointment, kept with Enter.
    QTest::keyClick(&grid, Qt::Key_Exclam);
    QTest::keyClick(grid.textEditor(), Qt::Key_Return);
    QCOMPARE(TodoField(w.dm, id, "leiras").toString(), QStringLiteral("megbeszélés!"));

    // Typing into an empty 14:00 slot makes a to-do there at once.
    grid.selectAppointment(-1);
    // At the default 60-minute rows, row 14 in column 2 is Tuesday at 14:00.
    grid.setCurrentCell(2, 14);
    QTest::keyClicks(&grid, "F");
    // The row exists as soon as the first letter is typed. It is checked while the editor is still
    // open.
    QVERIFY(grid.isEditingText());
    const qint64 entry = grid.selectedAppointmentData()->todoId;
    QVERIFY(entry > id);
    QCOMPARE(TodoField(w.dm, entry, "tip").toInt(), 0);
    QCOMPARE(TodoField(w.dm, entry, "datum_tol").toDouble(), dtv::fromDate(tuesday));
    QVERIFY(qAbs(TodoField(w.dm, entry, "ido_tol").toDouble() - dtv::encodeTime(14, 0)) < 1e-6);
    QCOMPARE(TodoField(w.dm, entry, "duration").toInt(), 60);
    QCOMPARE(TodoField(w.dm, entry, "prioritas").toInt(), 3);
    // letrehozva must equal the FixedClock's now exactly.
    QCOMPARE(TodoField(w.dm, entry, "letrehozva").toDouble(), Now());
    QCOMPARE(TodoField(w.dm, entry, "kategoria"), withCategory ? QVariant(4) : QVariant());
    QCOMPARE(grid.selectedAppointmentData()->picture, withCategory ? 92 : -1);
    QTest::keyClicks(grid.textEditor(), "ogorvos");
    // The keypad Enter key also keeps the text, giving "Fogorvos".
    QTest::keyClick(grid.textEditor(), Qt::Key_Enter);
    QCOMPARE(TodoField(w.dm, entry, "leiras").toString(), QStringLiteral("Fogorvos"));

    // Left with Esc, or with no text, a quick entry leaves no row behind.
    for (const Qt::Key end : {Qt::Key_Escape, Qt::Key_Return}) {
        grid.selectAppointment(-1);
        grid.setCurrentCell(3, 16);
        QTest::keyClick(&grid, Qt::Key_X);
        const qint64 dropped = grid.selectedAppointmentData()->todoId;
        QVERIFY(TodoField(w.dm, dropped, "id").isValid());
        if (end == Qt::Key_Return)
            grid.textEditor()->clear();
        QTest::keyClick(grid.textEditor(), end);
        QVERIFY(TodoField(w.dm, dropped, "id").isNull());
        // Only the meeting and Fogorvos remain after each pass.
        QCOMPARE(grid.appointments().size(), 2);
    }
    QCOMPARE(w.escapes, 0);
}

void TestCalendarView::menuPresetsAreTheOnesOffered_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minutes"); // -1: null
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hour"); // -1: null
    QTest::newRow("at its time") << "Teendidpontjban1" << 1 << 0 << 1 << -1;
    QTest::newRow("5 minutes") << "N5perccelelotte1" << 1 << 5 << 1 << -1;
    QTest::newRow("30 minutes") << "N30perccelelotte1" << 1 << 30 << 1 << -1;
    QTest::newRow("1 hour") << "N1rvalelotte1" << 1 << 60 << 1 << -1;
    QTest::newRow("3 hours") << "N3rvalelotte1" << 1 << 180 << 1 << -1;
    QTest::newRow("12 hours") << "N12rvalelotte1" << 1 << 720 << 1 << -1;
    for (int hour : {6, 9, 12, 15, 18}) {
        // The object name uses hour × 100 padded to four digits: hour 6 gives "Aznap0600" and hour
        // 15 gives "Aznap1500".
        QTest::addRow("on the day %d:00", hour) << QStringLiteral("Aznap%1").arg(hour * 100, 4, 10, QLatin1Char('0')) << 2 << -1 << 0 << hour;
        QTest::addRow("the day before %d:00", hour) << QStringLiteral("Elznap%1").arg(hour * 100, 4, 10, QLatin1Char('0')) << 3 << -1 << 1 << hour;
    }
}

void TestCalendarView::menuPresetsAreTheOnesOffered()
{
    QFETCH(QString, item);
    QFETCH(int, kind);
    QFETCH(int, minutes);
    QFETCH(int, days);
    QFETCH(int, hour);
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    FilterPanel filters(dm.DB);
    ViewPopupMenu menu(filters);
    QList<AlertPreset> chosen;
    connect(&menu, &ViewPopupMenu::alertPresetChosen, this,
            [&chosen](const AlertPreset& preset) { chosen << preset; });
    // The action is found by object name under Figyelmeztetsbekapcsolsa1, and its text must not be
    // empty.
    auto* action = menu.Figyelmeztetsbekapcsolsa1->findChild<QAction*>(item);
    QVERIFY2(action, qPrintable(item));
    QVERIFY(!action->text().isEmpty());
    action->trigger();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().kind, kind);
    // -1 in the data stands for a null minutesBefore, and -1 for hour stands for a null timeOfDay.
    // Otherwise the hour becomes encodeTime(hour, 0).
    QCOMPARE(chosen.first().minutesBefore, minutes < 0 ? std::nullopt : std::optional(minutes));
    QCOMPARE(chosen.first().daysBefore, days);
    QCOMPARE(chosen.first().timeOfDay, hour < 0 ? std::nullopt
                                                : std::optional(dtv::encodeTime(hour, 0)));
}

QTEST_MAIN(TestCalendarView)
#include "tst_calendarview.moc"
