/*
 * Checks that ComputeAlertNext and a stored alert_next value give no alert when a value falls
 * outside the calendar. Three valid reminder setups are built as AlertInput values. The first data
 * function copies them and replaces one field at a time with each entry of
 * ValuesOutsideTheCalendar, or pushes an offset to the int limits, and expects no moment. The
 * second test writes broken and valid alert_next values into a fresh diary and checks that
 * ReadNextAlertMoment and FindDueTodo pass over the broken row but still find the valid one.
 */
#include "common/Clock.h"
#include "model/Alerts.h"
#include "storage/TDM.h"
#include "support/OutsideTheCalendar.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The inputs of ComputeAlertNext, as a to-do row holds them.
struct AlertInput
{
    // A missing column in a row maps to nullopt; the kind alone defaults to 0.
    int tip = 0;
    std::optional<DateTimeValue> datumTol, idoTol, datumIg;
    std::optional<int> alertTip, alertElotte, alertNappalelotte;
    std::optional<DateTimeValue> alertIdo;
};

// Unpacks the struct in the parameter order ComputeAlertNext takes, so each data row can override
// single fields by name and still reach the function unchanged otherwise.
std::optional<DateTimeValue> compute(const AlertInput& in)
{
    return ComputeAlertNext(in.tip, in.datumTol, in.idoTol, in.datumIg, in.alertTip, in.alertElotte,
                            in.alertNappalelotte, in.alertIdo);
}

// One fixed day shared by all three base setups, so every broken row differs from a valid one in a
// single field.
const DateTimeValue kDay = dtv::encode(2025, 5, 10);

// A meeting at 14:00 reminded 30 minutes before.
AlertInput minutesBefore()
{
    // Fields in struct order: kind 0, start day kDay at 14:00, end day kDay, alert kind 1 with 30
    // in alertElotte, alertNappalelotte 1, no alertIdo.
    return {0, kDay, dtv::encodeTime(14, 0), kDay, 1, 30, 1, std::nullopt};
}

// A deadline reminded at 8:00 on its day.
AlertInput onTheDeadline()
{
    // Kind 2 has no start day or time; only datumIg and the 8:00 alertIdo can place the moment,
    // which is why the loop breaks exactly those two fields for this setup.
    return {2, std::nullopt, std::nullopt, kDay, 2, std::nullopt, 1, dtv::encodeTime(8, 0)};
}

// A day reminded at 8:00 the day before.
AlertInput dayBefore()
{
    // A start time of 0.0 is 00:00; the 1 in alertNappalelotte is the day offset that the limit
    // rows further down replace.
    return {1, kDay, 0.0, kDay, 3, std::nullopt, 1, dtv::encodeTime(8, 0)};
}

struct Diary
{
    // Members are built before this body runs, and destroyed in reverse order, so dm is torn down
    // before the temporary folder it opened.
    Diary() { dm.openMain(folder.path()); }
    TempProgramFolder folder;
    TDM dm;
};

} // namespace

// Registering the struct lets QTest::addColumn and QFETCH carry whole inputs through the data
// table.
Q_DECLARE_METATYPE(AlertInput)

class TestAlerts : public QObject
{
    Q_OBJECT

private slots:
    // A value outside the calendar, among the inputs or as the result, gives no alert.
    void alertMomentOutsideTheCalendar_data()
    {
        QTest::addColumn<AlertInput>("input");
        QTest::addColumn<bool>("hasMoment");
        QTest::newRow("minutes before") << minutesBefore() << true;
        QTest::newRow("on the deadline") << onTheDeadline() << true;
        QTest::newRow("the day before") << dayBefore() << true;
        // Every outside value gives five rows, each breaking exactly one input of one base setup,
        // so a failure names the field that slipped through.
        for (const auto& [name, value] : ValuesOutsideTheCalendar()) {
            AlertInput in = minutesBefore();
            in.datumTol = value;
            QTest::addRow("minutes before, start day %s", name) << in << false;
            in = minutesBefore();
            in.idoTol = value;
            QTest::addRow("minutes before, start time %s", name) << in << false;
            in = onTheDeadline();
            in.datumIg = value;
            QTest::addRow("on the deadline, day %s", name) << in << false;
            in = onTheDeadline();
            in.alertIdo = value;
            QTest::addRow("on the deadline, alert time %s", name) << in << false;
            in = dayBefore();
            in.datumTol = value;
            QTest::addRow("the day before, day %s", name) << in << false;
        }
        // Starting at 00:00 on the first calendar day, an alert 30 minutes earlier would fall
        // before that day, so no moment may come.
        AlertInput in = minutesBefore();
        in.datumTol = dtv::kFirstDay;
        in.idoTol = 0.0;
        QTest::newRow("30 minutes before the first day") << in << false;
        in = minutesBefore();
        // The largest int of minutes before moves the moment far past the start of the calendar.
        in.alertElotte = std::numeric_limits<int>::max();
        QTest::newRow("most minutes before") << in << false;
        in = dayBefore();
        in.alertNappalelotte = std::numeric_limits<int>::max();
        QTest::newRow("most days before") << in << false;
        in = dayBefore();
        // The smallest int of days before moves the moment forward, far past the end of the
        // calendar.
        in.alertNappalelotte = std::numeric_limits<int>::min();
        QTest::newRow("fewest days before") << in << false;
        in = dayBefore();
        // A day offset of -1 on the last calendar day puts the alert one day after it.
        in.datumTol = dtv::kLastDay;
        in.alertNappalelotte = -1;
        QTest::newRow("a day after the last day") << in << false;
    }

    void alertMomentOutsideTheCalendar()
    {
        QFETCH(AlertInput, input);
        QFETCH(bool, hasMoment);
        const std::optional<DateTimeValue> moment = compute(input);
        // Presence is compared as a bool; when a moment does come, it must itself pass
        // dtv::isSane.
        QCOMPARE(bool(moment), hasMoment);
        if (moment)
            QVERIFY(dtv::isSane(*moment));
    }

    // A pending alert_next outside the calendar is no alert: the earliest alert and
    // the due to-do pass it by.
    void storedAlertOutsideTheCalendarNeverComes_data()
    {
        // Held as a QVariant so that numbers and a text value can both be written into the
        // alert_next column.
        QTest::addColumn<QVariant>("stored");
        for (const auto& [name, value] : ValuesOutsideTheCalendar()) {
            if (!std::isnan(value)) // SQLite stores NaN as null
                QTest::newRow(name) << QVariant(value);
        }
        QTest::newRow("text") << QVariant(QStringLiteral("holnap"));
    }

    void storedAlertOutsideTheCalendarNeverComes()
    {
        QFETCH(QVariant, stored);
        // Fixing the clock makes Now() below a known instant, so the valid alert is due exactly at
        // the clock's moment.
        FixedClock clock(2026, 12, 9, 9, 0);
        Diary d;
        const qint64 broken =
            AddTodo(d.dm, {{"leiras", "sérült"}, {"tip", 5}, {"alert_next", stored}});
        // Makes sure the broken value really reached the column, so the checks that follow test
        // skipping a bad value and not reading an empty field.
        QVERIFY(!TodoField(d.dm, broken, QStringLiteral("alert_next")).isNull());
        // With only the broken row stored, the earliest alert reads as 0.0 and no to-do is due,
        // shown by id -1.
        QCOMPARE(ReadNextAlertMoment(d.dm), 0.0);
        QCOMPARE(FindDueTodo(d.dm).id, qint64(-1));

        const DateTimeValue nine = Now();
        // A second row whose alert_next is the fixed now shows that the broken row does not hide a
        // valid one from either lookup.
        const qint64 real = AddTodo(d.dm, {{"leiras", "valódi"}, {"tip", 5}, {"alert_next", nine}});
        QCOMPARE(ReadNextAlertMoment(d.dm), nine);
        QCOMPARE(FindDueTodo(d.dm).id, real);
    }
};

QTEST_GUILESS_MAIN(TestAlerts)
#include "tst_alerts.moc"
