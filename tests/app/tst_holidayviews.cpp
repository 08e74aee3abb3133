/*
 * Checks that days off from the shipped holiday calendar reach three views: the scheduler grid's
 * column tints and header, the printed grid's titles and tints, and the two date pickers of the
 * TFtodo_varazslo wizard. The grid and print tests use the same five 2026 days in kDays, with and
 * without the calendar, so each row of expectations compares a calendar-aware result with a
 * weekday-only one. Colours are read back from rendered pixels and names from titles and text
 * formats. The calendar is loaded once per process and shared by every test that asks for it, and
 * init resets the shared Languages instance before each test.
 */
#include "common/Clock.h"
#include "common/Languages.h"
#include "dialogs/TFtodo_varazslo.h"
#include "model/Holidays.h"
#include "print/GridPrint.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "views/SchedulerGrid.h"

#include <QCalendarWidget>
#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(DayKind)

namespace {

// New Year, the bridge day after it, an ordinary Monday, the Saturday worked
// for the bridge day, and an ordinary Sunday (2026).
const QVector<QDate> kDays = {QDate(2026, 1, 1), QDate(2026, 1, 2), QDate(2026, 1, 5),
                              QDate(2026, 1, 10), QDate(2026, 1, 11)};

// Returns one calendar for the whole run; views get a pointer to it, and that pointer stays valid
// because the object is a function-local static.
const HolidayCalendar& shippedCalendar()
{
    // The lambda runs only on the first call, so the holidays_hu.txt swap file from the source
    // data is read once however many tests use the calendar.
    static const HolidayCalendar calendar = [] {
        HolidayCalendar c;
        c.addSwapsFromFile(TempProgramFolder::sourceData(QStringLiteral("holidays_hu.txt")));
        return c;
    }();
    return calendar;
}

// The colour in the middle of a column's 12:00 cell.
QColor noonColour(SchedulerGrid& grid, int column)
{
    // Grabs the viewport as currently painted, so the grid must already be shown, exposed and
    // scrolled when this is called.
    const QImage image = grid.viewport()->grab().toImage();
    return image.pixelColor(grid.cellRect(column, 12).center() + QPoint(0, 2));
}

} // namespace

class TestHolidayViews : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    // A day off is tinted without the working-hours band; the Saturday worked
    // has the band, as any working day.
    void gridColumns_data()
    {
        QTest::addColumn<bool>("withHolidays");
        QTest::addColumn<QList<QColor>>("colours");
        const QColor off = SchedulerGrid::kWeekendColor;
        const QColor work = SchedulerGrid::kWorkingHoursColor;
        // With the calendar, 1 and 2 January are off and Saturday the 10th is worked, leaving only
        // Sunday as a weekday day off; without it the weekday alone decides, so the first three
        // are working days and the weekend is off.
        QTest::newRow("with holidays") << true << QList<QColor>{off, off, work, work, off};
        QTest::newRow("without") << false << QList<QColor>{work, work, work, off, off};
    }

    void gridColumns()
    {
        QFETCH(bool, withHolidays);
        QFETCH(QList<QColor>, colours);
        SchedulerGrid grid;
        grid.resize(900, 500);
        grid.setColumns(kDays);
        // Measured before a calendar is set, so the later comparison shows whether the holiday
        // name added height to the header.
        const int plainHeader = grid.headerHeight();
        // A null pointer is the without-holidays row: the grid then has no calendar at all.
        grid.setHolidays(withHolidays ? &shippedCalendar() : nullptr);
        grid.show();
        // The grab in noonColour needs a painted, exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Scrolls the body so that the 12:00 cell sampled by noonColour lies within the grabbed
        // viewport for every column.
        grid.setTopRow(9);
        for (int c = 0; c < kDays.size(); ++c)
            QCOMPARE(noonColour(grid, c), colours[c]);
        // The holiday's name takes a third title line.
        QCOMPARE(grid.headerHeight() > plainHeader, withHolidays);
        // Column 0 is 1 January; with no calendar the day carries no name, so the expected value
        // is an empty string.
        QCOMPARE(grid.dayInfo(0).name, withHolidays ? QStringLiteral("Újév") : QString());
    }

    void printedGridNamesAndTintsTheHolidays()
    {
        // Built with the shared calendar; the same days printed without it are checked at the end
        // of the title checks.
        const GridPrint print(kDays, {}, 60, &shippedCalendar());
        QCOMPARE(print.columnTitle(0).last(), QStringLiteral("Újév"));
        // The bridge day and the worked Saturday each get a named last title line, as the holiday
        // does.
        QCOMPARE(print.columnTitle(1).last(), QStringLiteral("Pihenőnap"));
        // The ordinary Monday keeps the two plain title lines, with no third one.
        QCOMPARE(print.columnTitle(2).size(), 2);
        QCOMPARE(print.columnTitle(3).last(), QStringLiteral("Áthelyezett munkanap"));
        // Without a calendar, 1 January also has just two lines, so the third line comes from the
        // calendar alone.
        QCOMPARE(GridPrint(kDays, {}, 60).columnTitle(0).size(), 2);

        // At 4 pixels per millimetre the image is four times the page size in millimetres, e.g. a
        // 210 mm wide page gives 840 px.
        constexpr double pxPerMm = 4;
        const QSizeF page = print.pageSizeMm();
        QImage image(int(page.width() * pxPerMm), int(page.height() * pxPerMm),
                     QImage::Format_RGB32);
        {
            // The painter lives in its own block so painting ends when it is destroyed, before any
            // pixel is read.
            QPainter painter(&image);
            print.paintPage(painter, 0, pxPerMm);
        }
        // Column middles at mid-page: the body starts 33 mm down, the first
        // column 24 mm in, each is a fifth of the rest.
        const double width = (page.width() - 10 - 24) / kDays.size();
        // Only the two days off are tinted on paper; unlike the screen grid, the Sunday and the
        // worked Saturday both print white.
        const QList<QColor> expected = {QColor(255, 225, 225), QColor(255, 225, 225), Qt::white,
                                        Qt::white, Qt::white};
        for (int c = 0; c < kDays.size(); ++c) {
            // The y of 100 mm lies well inside the body, which starts 33 mm down, so the sample
            // hits cell fill rather than titles.
            const QPoint at(int((24 + (c + 0.5) * width) * pxPerMm), int(100 * pxPerMm));
            QCOMPARE(image.pixelColor(at), expected[c]);
        }
    }

    // The wizard's calendars mark the month's holidays while the setting is on.
    void wizardCalendarMarksHolidays()
    {
        // Its prompter records messages and takes queued answers, as the other tests read them, so
        // no dialog blocks the run.
        RecordingPrompterScope prompts;
        // Pins the clock to 2 March 2026 09:00 for this test.
        FixedClock clock(2026, 3, 2, 9, 0);
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        TFtodo_varazslo wizard(dm);
        for (QCalendarWidget* calendar : {wizard.DTP, wizard.DTPtol}) {
            // Turning each picker to April 2026 makes it mark that month's days: Easter Monday on
            // 6 April gets a red date and its name as a tooltip, while Wednesday 8 April gets no
            // tooltip.
            calendar->setCurrentPage(2026, 4);
            const QTextCharFormat easterMonday = calendar->dateTextFormat(QDate(2026, 4, 6));
            QCOMPARE(easterMonday.foreground().color(), QColor(Qt::red));
            QCOMPARE(easterMonday.toolTip(), QStringLiteral("Húsvéthétfő"));
            QVERIFY(calendar->dateTextFormat(QDate(2026, 4, 8)).toolTip().isEmpty());
        }
        // Once the setting is off, each page turned to after that shows no holiday tooltip: 1 May
        // on the May page, then Easter Monday again on the April page.
        WriteSetting(dm, SettingKey::unnepnapok, false);
        wizard.DTP->setCurrentPage(2026, 5);
        QVERIFY(wizard.DTP->dateTextFormat(QDate(2026, 5, 1)).toolTip().isEmpty());
        wizard.DTP->setCurrentPage(2026, 4);
        QVERIFY(wizard.DTP->dateTextFormat(QDate(2026, 4, 6)).toolTip().isEmpty());
    }
};

// Generates main, which creates the application object and runs every private slot in order, with
// init before each one.
QTEST_MAIN(TestHolidayViews)
#include "tst_holidayviews.moc"
