#include "common/Clock.h"
#include "common/ZonedTime.h"
#include "model/AlertChoices.h"
#include "model/Alerts.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QTest>
#include <QTimeZone>

// Budapest, 2027: the clock goes from 02:00 to 03:00 on 28 March and from
// 03:00 back to 02:00 on 31 October. The tests run with TZ=Europe/Budapest.
namespace {

QDateTime utc(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute), Qt::UTC);
}

DateTimeValue local(int month, int day, int hour, int minute)
{
    return dtv::encode(2027, month, day, hour, minute);
}

bool sameMoment(std::optional<DateTimeValue> got, DateTimeValue want)
{
    return got && qAbs(*got - want) < 0.5 / 86400;
}

} // namespace

class TestDaylightSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Budapest"));
    }
    void remindAgainCountsRealTime_data();
    void remindAgainCountsRealTime();
    void leadsBeforeAMoment_data();
    void leadsBeforeAMoment();
    void theRepeatedHourCountsAsPassed_data();
    void theRepeatedHourCountsAsPassed();
    void secondPassAlertsWaitForTheirInstant_data();
    void secondPassAlertsWaitForTheirInstant();
};

void TestDaylightSaving::remindAgainCountsRealTime_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("choice");
    QTest::addColumn<DateTimeValue>("stored");
    // 02:45 summer time, 30 real minutes later: 02:15 of the repeated hour.
    QTest::newRow("30 minutes across the fall-back") << utc(10, 31, 0, 45) << 2 << local(10, 31, 2, 15);
    // 01:41 winter time, an hour later: 03:41, the clock having jumped.
    QTest::newRow("1 hour across the spring change") << utc(3, 28, 0, 41) << 3 << local(3, 28, 3, 41);
    QTest::newRow("5 minutes on an ordinary day") << utc(6, 1, 8, 0) << 1 << local(6, 1, 10, 5);
    // Days stay calendar days: the same clock time the next day.
    QTest::newRow("1 day across the spring change") << utc(3, 27, 9, 0) << 4 << local(3, 28, 10, 0);
    QTest::newRow("2 days across the fall-back") << utc(10, 30, 8, 0) << 5 << local(11, 1, 10, 0);
}

void TestDaylightSaving::remindAgainCountsRealTime()
{
    QFETCH(QDateTime, now);
    QFETCH(int, choice);
    QFETCH(DateTimeValue, stored);
    QVERIFY(sameMoment(AlertChoiceMoment(choice, dtv::kFarFuture, now.toLocalTime()), stored));
}

void TestDaylightSaving::leadsBeforeAMoment_data()
{
    QTest::addColumn<DateTimeValue>("todo");
    QTest::addColumn<int>("alertKind");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<DateTimeValue>("alert");
    // 03:10 winter time, 30 real minutes before: 02:40 of the repeated hour.
    QTest::newRow("30 minutes before, across the fall-back")
        << local(10, 31, 3, 10) << 1 << 30 << local(10, 31, 2, 40);
    // 03:30 just after the jump, an hour before: 01:30.
    QTest::newRow("1 hour before, across the spring change")
        << local(3, 28, 3, 30) << 1 << 60 << local(3, 28, 1, 30);
    // At the moment itself: as stored, also the 02:30 the spring change skips.
    QTest::newRow("at a skipped moment") << local(3, 28, 2, 30) << 1 << 0 << local(3, 28, 2, 30);
    // A day before at 09:00: a calendar day, whatever the clock did.
    QTest::newRow("the day before, across the spring change")
        << local(3, 29, 9, 0) << 3 << -1 << local(3, 28, 9, 0);
}

void TestDaylightSaving::leadsBeforeAMoment()
{
    QFETCH(DateTimeValue, todo);
    QFETCH(int, alertKind);
    QFETCH(int, minutes);
    QFETCH(DateTimeValue, alert);
    const std::optional<int> lead = minutes >= 0 ? std::optional(minutes) : std::nullopt;
    QVERIFY(sameMoment(ComputeAlertNext(0, dtv::datePart(todo), dtv::timePart(todo),
                                        dtv::datePart(todo), alertKind, lead, 1,
                                        dtv::encodeTime(9, 0)),
                       alert));
}

void TestDaylightSaving::theRepeatedHourCountsAsPassed_data()
{
    QTest::addColumn<QDateTime>("clock");
    QTest::addColumn<DateTimeValue>("alert");
    QTest::addColumn<bool>("due");
    // Started at 02:15 winter time: the 02:30 of summer time has passed.
    QTest::newRow("02:15 winter, alert 02:30") << utc(10, 31, 1, 15) << local(10, 31, 2, 30) << true;
    // The first 02:30 comes once, in summer time.
    QTest::newRow("02:29 summer, alert 02:30") << utc(10, 31, 0, 29) << local(10, 31, 2, 30) << false;
    QTest::newRow("02:30 summer, alert 02:30") << utc(10, 31, 0, 30) << local(10, 31, 2, 30) << true;
    // An hour after the change the clock is itself again.
    QTest::newRow("03:30 winter, alert 03:45") << utc(10, 31, 2, 30) << local(10, 31, 3, 45) << false;
    // The skipped 02:30 of spring comes at 03:00.
    QTest::newRow("01:59 winter, alert 02:30") << utc(3, 28, 0, 59) << local(3, 28, 2, 30) << false;
    QTest::newRow("03:00 summer, alert 02:30") << utc(3, 28, 1, 0) << local(3, 28, 2, 30) << true;
}

void TestDaylightSaving::theRepeatedHourCountsAsPassed()
{
    QFETCH(QDateTime, clock);
    QFETCH(DateTimeValue, alert);
    QFETCH(bool, due);
    FixedClock fixed(clock);
    QCOMPARE(AlertNow() >= alert, due);
    QVERIFY(AlertNow() >= Now());
}

// An alert whose real-time arithmetic lands in the second 02:xx of the
// autumn change is stored as 02:xx, which also names the first pass: it
// waits for its own instant instead of coming at once.
void TestDaylightSaving::secondPassAlertsWaitForTheirInstant_data()
{
    QTest::addColumn<bool>("remindAgain"); // else a lead before a to-do
    QTest::addColumn<QDateTime>("early");
    QTest::addColumn<QDateTime>("due");
    // "30 perc múlva" at 02:45 summer time: 02:15 winter time.
    QTest::newRow("remind in 30 minutes") << true << utc(10, 31, 1, 14) << utc(10, 31, 1, 15);
    // 30 minutes before 03:10 winter time: 02:40 winter time.
    QTest::newRow("a lead of 30 minutes") << false << utc(10, 31, 1, 39) << utc(10, 31, 1, 40);
}

void TestDaylightSaving::secondPassAlertsWaitForTheirInstant()
{
    QFETCH(bool, remindAgain);
    QFETCH(QDateTime, early);
    QFETCH(QDateTime, due);
    FixedClock clock(utc(10, 31, 0, 45)); // 02:45 summer time
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    const std::optional<DateTimeValue> alert =
        remindAgain ? AlertChoiceMoment(2, dtv::kFarFuture, NowZoned())
                    : ComputeAlertNext(0, local(10, 31, 0, 0), dtv::encodeTime(3, 10),
                                       local(10, 31, 0, 0), 1, 30, 1, dtv::encodeTime(9, 0));
    QVERIFY(alert);
    const qint64 id = AddTodo(dm, {{"leiras", "x"}, {"tip", 5}, {"alert_tip", 1}, {"alert_next", *alert}});
    // Another to-do's alert, due at once, still comes.
    const qint64 other = AddTodo(
        dm, {{"leiras", "y"}, {"tip", 5}, {"alert_tip", 1}, {"alert_next", local(10, 31, 2, 44)}});
    QCOMPARE(FindDueTodo(dm).id, other);
    {
        Query done(dm.DB);
        done.setSql("UPDATE todo SET elintezve=1 WHERE id=:id");
        done.setParam("id", other);
        done.exec();
    }
    QCOMPARE(FindDueTodo(dm).id, qint64(-1));
    clock.setInstant(early);
    QCOMPARE(FindDueTodo(dm).id, qint64(-1));
    clock.setInstant(due);
    QCOMPARE(FindDueTodo(dm).id, id);
}

QTEST_GUILESS_MAIN(TestDaylightSaving)
#include "tst_daylightsaving.moc"
