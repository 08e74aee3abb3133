#include "common/Clock.h"
#include "common/DateTimeValue.h"
#include "model/ApplicationLog.h"
#include "storage/Query.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QTest>

namespace {

struct LoggedEvent
{
    // A double so that fractions of a minute can be logged: 0.4 is 24 seconds.
    double minute; // minutes after the first event
    const char* uzenet;
    qint64 ablakid;
    const char* title;
};

// Every logged row, oldest first, as "leiras|duration|ablakid".
QStringList loggedRows(TDM& dm)
{
    // Only rows with an ablakid come from the log; ordering by id gives insertion order, so the
    // expected lists follow the order in which events were logged.
    Query q(dm.DB);
    q.setSql("SELECT leiras, duration, ablakid FROM todo WHERE ablakid IS NOT NULL ORDER BY id");
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next()) {
        rows << QStringLiteral("%1|%2|%3")
                    .arg(q.value("leiras").isNull() ? QStringLiteral("null")
                                                    : q.value("leiras").toString())
                    .arg(q.value("duration").toInt())
                    .arg(q.value("ablakid").toLongLong());
    }
    return rows;
}

} // namespace

class TestApplicationLog : public QObject
{
    Q_OBJECT

private slots:
    void startRowHasTheLoggedFields();
    void durationsOfWindows_data();
    void durationsOfWindows();
    void missingRunCategoryGivesNone();
};

void TestApplicationLog::startRowHasTheLoggedFields()
{
    FixedClock clock(2027, 3, 1, 10, 0);
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    // A category of 7 is set first so that the start row's kategoria can be checked against it.
    WriteSetting(dm, SettingKey::futtatas_kategoria, 7);
    // The event carries the notification, the window title and the window id, in that order.
    LogApplicationEvent(dm, {"create", "Jegyzettömb", 4242});

    Query q(dm.DB);
    q.setSql("SELECT * FROM todo WHERE ablakid=4242");
    q.open();
    QVERIFY(!q.eof());
    QCOMPARE(q.value("leiras").toString(), QStringLiteral("Indítás: Jegyzettömb"));
    // Both the elintezve and letrehozva moments equal the fixed clock's instant, so the start row
    // is stored as already done when it is created.
    QCOMPARE(q.value("elintezve").toDouble(), Now());
    QCOMPARE(q.value("letrehozva").toDouble(), Now());
    QCOMPARE(q.value("ugyintezo").toString(), QString());
    QCOMPARE(q.value("kategoria").toInt(), 7);
    // Date columns hold the clock's day at 00:00 and time columns the time of day on the zero date
    // 1899-12-30, with start and end equal.
    QCOMPARE(q.value("datum_tol").toDouble(), dtv::encode(2027, 3, 1));
    QCOMPARE(q.value("datum_ig").toDouble(), dtv::encode(2027, 3, 1));
    QCOMPARE(q.value("ido_tol").toDouble(), dtv::encode(1899, 12, 30, 10, 0));
    QCOMPARE(q.value("ido_ig").toDouble(), dtv::encode(1899, 12, 30, 10, 0));
    QCOMPARE(q.value("prioritas").toInt(), 3);
    QCOMPARE(q.value("tip").toInt(), 0);
    QCOMPARE(q.value("duration").toInt(), 0);
    // Either a null or a 0 passes for the alert and recurrence kinds.
    QVERIFY(q.value("alert_tip").isNull() || q.value("alert_tip").toInt() == 0);
    QVERIFY(q.value("alert_next").isNull());
    QVERIFY(q.value("ism_tip").isNull() || q.value("ism_tip").toInt() == 0);
    QVERIFY(q.value("run").isNull());
    // Exactly one row may carry this window id.
    q.next();
    QVERIFY(q.eof());
}

void TestApplicationLog::durationsOfWindows_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QVector<LoggedEvent>>("events");
    QTest::addColumn<QStringList>("rows");
    // Every row but the clock-change one starts at 10:00 on the same day.
    const QDateTime monday(QDate(2027, 3, 1), QTime(10, 0));
    QTest::newRow("open 45 minutes")
        << monday
        << QVector<LoggedEvent>{{0, "create", 7, "Jegyzettömb"}, {45, "destroy", 7, "Jegyzettömb"}}
        << QStringList{"Indítás: Jegyzettömb|45|7", "Bezárás: Jegyzettömb|0|7"};
    // 0.4 minutes is 24 seconds, which stores a duration of 0.
    QTest::newRow("under half a minute rounds to none")
        << monday << QVector<LoggedEvent>{{0, "create", 7, "x"}, {0.4, "destroy", 7, "x"}}
        << QStringList{"Indítás: x|0|7", "Bezárás: x|0|7"};
    // A window that reuses a closed window's id: its start leaves the close
    // row of the other window alone, and its own close settles its start.
    QTest::newRow("an id used again")
        << monday
        << QVector<LoggedEvent>{{0, "create", 7, "a"},
                                {10, "destroy", 7, "a"},
                                {60, "create", 7, "b"},
                                {75, "destroy", 7, "b"}}
        << QStringList{"Indítás: a|10|7", "Bezárás: a|0|7", "Indítás: b|15|7", "Bezárás: b|0|7"};
    // Window a is open from minute 0 to 20 and b from 5 to 30, so a's start row gets 20 and b's
    // gets 25; the rows stay in logging order, both starts before both closes.
    QTest::newRow("other windows in between")
        << monday
        << QVector<LoggedEvent>{{0, "create", 7, "a"},
                                {5, "create", 8, "b"},
                                {20, "destroy", 7, "a"},
                                {30, "destroy", 8, "b"}}
        << QStringList{"Indítás: a|20|7", "Indítás: b|25|8", "Bezárás: a|0|7", "Bezárás: b|0|8"};
    // 01:50 to 03:10 on the clock when it jumps from 02:00 to 03:00: 20 minutes.
    QTest::newRow("across the spring change")
        << QDateTime(QDate(2027, 3, 28), QTime(1, 50))
        << QVector<LoggedEvent>{{0, "create", 7, "a"}, {20, "destroy", 7, "a"}}
        << QStringList{"Indítás: a|20|7", "Bezárás: a|0|7"};
    // A notification other than create or destroy leaves leiras null and the duration at 0.
    QTest::newRow("another notification has no description")
        << monday << QVector<LoggedEvent>{{0, "endtask", 9, "c"}} << QStringList{"null|0|9"};
}

void TestApplicationLog::durationsOfWindows()
{
    QFETCH(QDateTime, first);
    QFETCH(QVector<LoggedEvent>, events);
    QFETCH(QStringList, rows);
    FixedClock clock(first);
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    for (const LoggedEvent& e : events) {
        // Minutes become whole seconds, 0.4 × 60 = 24; addSecs on a local QDateTime counts real
        // elapsed time, so 20 minutes after 01:50 on the change day reads as 03:10.
        clock.setInstant(first.addSecs(qint64(e.minute * 60)));
        LogApplicationEvent(dm, {e.uzenet, e.title, e.ablakid});
    }
    QCOMPARE(loggedRows(dm), rows);
}

void TestApplicationLog::missingRunCategoryGivesNone()
{
    FixedClock clock(2027, 3, 1, 10, 0);
    TempProgramFolder folder;
    TDM dm;
    dm.openMain(folder.path());
    Query q(dm.DB);
    // Removing the setting row shows what the logger stores when the run category is missing.
    q.setSql("DELETE FROM setup WHERE nev='futtatas_kategoria'");
    q.exec();
    LogApplicationEvent(dm, {"create", "x", 5});
    q.setSql("SELECT kategoria FROM todo WHERE ablakid=5");
    q.open();
    // The category falls back to -1.
    QCOMPARE(q.value("kategoria").toInt(), -1);
}

QTEST_GUILESS_MAIN(TestApplicationLog)
#include "tst_applicationlog.moc"
