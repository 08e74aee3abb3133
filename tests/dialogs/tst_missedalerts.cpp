/*
 * Qt Test cases for how due alerts reach the user: AlertDispatcher choosing between the single
 * alert window and the list of missed alerts, MissedAlertsWindow answering row by row,
 * ResumeWatcher spotting a wake, and DesktopNotifier keeping desktop notifications in step with
 * both windows. AlertsFixture opens a temporary diary under a fixed clock and swaps the
 * dispatcher's window and program callbacks for recorders. Each dispatcher test can then call
 * tick() and read what would have been shown from the recorded ids. Tests that need real windows
 * plug TFalert or MissedAlertsWindow into those callbacks. Because a shown window blocks the tick,
 * these tests act from inside it with QTimer::singleShot(0).
 */
#include "common/Clock.h"
#include "common/Languages.h"
#include "common/ui/TGomb.h"
#include "dialogs/MissedAlertsWindow.h"
#include "dialogs/TFalert.h"
#include "integration/DesktopNotifier.h"
#include "integration/ResumeWatcher.h"
#include "model/AlertDispatcher.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "support/FakeNotificationService.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr double kMinute = 1.0 / 1440;

// A diary at 2026-12-09 10:00 and a dispatcher whose windows only record
// what they are handed.
struct AlertsFixture
{
    // Members are built in declaration order, so dm already exists when dispatcher(dm) runs, and
    // clock is fixed before the diary is opened.
    AlertsFixture() : clock(2026, 12, 9, 10, 0), dispatcher(dm)
    {
        dm.openMain(folder.path());
        WriteSetting(dm, SettingKey::hangok, false); // no sound device here
        // The callbacks never open a window. They only append the ids or command they receive, and
        // runProgram answers true, so a test judges the dispatcher by the contents of single,
        // listed and runs.
        dispatcher.showAlert = [this](qint64 id) { single << id; };
        dispatcher.showMissedAlerts = [this](const QVector<qint64>& ids) { listed << ids; };
        dispatcher.runProgram = [this](const QString& run) {
            runs << run;
            return true;
        };
    }

    // A to-do at 10:30 today whose alert is (or was) at the given hour.
    qint64 addAlert(const QString& text, int hour, int minute = 0, const QString& run = {})
    {
        // The deadline is 10:30 today and alert_next is today plus the given time. For example,
        // addAlert("x", 9, 30) stores today + 9:30, half an hour before the fixture's 10:00 clock,
        // so the row is already due at the first tick.
        QVariantMap row{{"leiras", text},
                        {"tip", 0},
                        {"datum_tol", today},
                        {"ido_tol", dtv::encodeTime(10, 30)},
                        {"datum_ig", today},
                        {"ido_ig", dtv::encodeTime(10, 30)},
                        {"alert_tip", 1},
                        {"alert_elotte", 5},
                        {"alert_next", today + dtv::encodeTime(hour, minute)}};
        // The run column is written only when a command is given; rows that have one are the
        // program-run alerts.
        if (!run.isEmpty())
            row.insert("run", run);
        return AddTodo(dm, row);
    }

    // One dispatcher round: RefreshNextAlert, then Timer1Timer. When real windows are plugged in,
    // it returns only after the window it opened has closed.
    void tick()
    {
        dispatcher.RefreshNextAlert();
        dispatcher.Timer1Timer();
    }

    QVariant field(qint64 id, const QString& name) { return TodoField(dm, id, name); }

    // RecordingPrompterScope is declared first, so it is built before and destroyed after
    // everything that might prompt.
    RecordingPrompterScope prompts;
    FixedClock clock;
    TempProgramFolder folder;
    TDM dm;
    AlertDispatcher dispatcher;
    // A date with no time part; each alert time is added to it with dtv::encodeTime.
    const DateTimeValue today = dtv::encode(2026, 12, 9);
    QList<qint64> single;
    QList<QVector<qint64>> listed;
    QStringList runs;
};

} // namespace

class TestMissedAlerts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so no test inherits another's language state.
    void init() { Languages::instance().reset(); }

    // A done to-do and one not due yet are never handed on.
    void whichWindowShowsTheDueAlerts_data()
    {
        // dueCount alerts fall due together; together is the elmaradt_osszesito setting; listed
        // says whether the list window, rather than the single window, is expected.
        QTest::addColumn<int>("dueCount");
        QTest::addColumn<bool>("together");
        QTest::addColumn<bool>("listed");
        QTest::newRow("three due at once") << 3 << true << true;
        // Even with the setting on, a single due alert goes to the alert window and not to a
        // one-row list.
        QTest::newRow("one due") << 1 << true << false;
        QTest::newRow("three due, setting off") << 3 << false << false;
    }

    void whichWindowShowsTheDueAlerts()
    {
        QFETCH(int, dueCount);
        QFETCH(bool, together);
        QFETCH(bool, listed);
        AlertsFixture f;
        WriteSetting(f.dm, SettingKey::elmaradt_osszesito, together);
        // Stored out of order: the list runs by alert time.
        const QList<std::pair<int, int>> times = {{9, 30}, {8, 0}, {9, 0}};
        QMap<int, qint64> byMinute;
        for (int i = 0; i < dueCount; ++i)
            byMinute.insert(
                times[i].first * 60 + times[i].second,
                f.addAlert(QStringLiteral("due %1").arg(i), times[i].first, times[i].second));
        // One minute after the 10:00 clock, so it is not due yet.
        f.addAlert(QStringLiteral("not yet"), 10, 1);
        // Due at 7:00, the earliest of all, but marked done straight in the table, so it must be
        // left out of both windows.
        const qint64 done = f.addAlert(QStringLiteral("done"), 7);
        QSqlQuery q(f.dm.DB.connection());
        QVERIFY(q.exec(QStringLiteral("UPDATE todo SET elintezve = 1 WHERE id = %1").arg(done)));

        f.tick();
        const QVector<qint64> inOrder(byMinute.begin(), byMinute.end());
        if (listed) {
            QCOMPARE(f.listed, (QList<QVector<qint64>>{inOrder}));
            QVERIFY(f.single.isEmpty());
        } else {
            QVERIFY(f.listed.isEmpty());
            // Without the list, only the earliest due alert is handed on in one tick.
            QCOMPARE(f.single, QList<qint64>{inOrder.first()});
        }
    }

    // Program runs go first, one a tick as ever, and never into the list.
    void programRunsAreNeverListed()
    {
        AlertsFixture f;
        // The program alert at 7:00 is due before a and b. The first tick only runs it, and shows
        // nothing.
        const qint64 run = f.addAlert(QStringLiteral("backup"), 7, 0, QStringLiteral("/bin/true"));
        const qint64 a = f.addAlert(QStringLiteral("a"), 8);
        const qint64 b = f.addAlert(QStringLiteral("b"), 9);
        f.tick();
        QCOMPARE(f.runs, QStringList{"/bin/true"});
        QVERIFY(f.listed.isEmpty() && f.single.isEmpty());
        // Running the program marks the to-do done, so it is not run again on the next tick.
        QVERIFY(!f.field(run, "elintezve").isNull());
        f.tick();
        QCOMPARE(f.listed, (QList<QVector<qint64>>{{a, b}}));
        QCOMPARE(f.runs.size(), 1);
    }

    void eachRowAnswersOnlyItsTodo()
    {
        AlertsFixture f;
        // The dispatcher is not used here; the window is filled by hand with three due to-dos.
        const qint64 a = f.addAlert(QStringLiteral("Anna hívása"), 8);
        const qint64 b = f.addAlert(QStringLiteral("Béla levele"), 9);
        const qint64 c = f.addAlert(QStringLiteral("Cecil számlája"), 9, 30);
        MissedAlertsWindow window(f.dm);
        QList<qint64> answers;
        window.afterAnswer = [&answers](qint64 selectId) { answers << selectId; };
        window.setTodoIds({a, b, c});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.waitingIds(), (QVector<qint64>{a, b, c}));
        QVERIFY(window.doneButton(c)->isVisible() && window.laterButton(c)->isVisible());
        // Each row's labels are named after the to-do id (Lleiras_, Lmikor_). The time label shows
        // the 10:30 deadline as today's.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Lleiras_%1").arg(b))->text(),
                 QStringLiteral("Béla levele"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Lmikor_%1").arg(b))->text(),
                 QStringLiteral("ma 10:30"));

        // Marking b done must write only b. The other rows keep no done mark and alert_volt 0.
        QTest::mouseClick(window.doneButton(b), Qt::LeftButton);
        QVERIFY(!f.field(b, "elintezve").isNull());
        for (qint64 other : {a, c}) {
            QVERIFY(f.field(other, "elintezve").isNull());
            QCOMPARE(f.field(other, "alert_volt").toInt(), 0);
        }
        QCOMPARE(window.waitingIds(), (QVector<qint64>{a, c}));

        // The same choices as the alert window, red where the deadline (10:30)
        // would have passed.
        QMenu* menu = window.laterButton(a)->menu();
        const auto choice = [menu](int index) {
            return menu->findChild<QAction*>(QStringLiteral("RG_%1").arg(index));
        };
        // Eight choices, RG_0 to RG_7. With the clock at 10:00, RG_1 lands at 10:05, still before
        // the deadline. RG_3 lands at 11:00, one hour on, which is past 10:30 and so flagged red.
        QCOMPARE(menu->actions().size(), 8);
        QVERIFY(!choice(1)->property("red").toBool()); // 10:05
        QVERIFY(choice(3)->property("red").toBool());  // 11:00
        QVERIFY(!choice(0)->property("red").toBool());
        QVERIFY(!choice(7)->property("red").toBool());
        choice(3)->trigger(); // "1 óra múlva"
        // Postponing a moves its alert_next to 11:00 and sets alert_volt, while c keeps its 9:30.
        // Dates are doubles, hence the tolerance.
        QVERIFY(qAbs(f.field(a, "alert_next").toDouble() - (f.today + dtv::encodeTime(11, 0))) <
                1e-6);
        QCOMPARE(f.field(a, "alert_volt").toInt(), 1);
        QVERIFY(f.field(a, "elintezve").isNull());
        QVERIFY(qAbs(f.field(c, "alert_next").toDouble() - (f.today + dtv::encodeTime(9, 30))) <
                1e-6);
        QVERIFY(window.isVisible());

        // RG_0 clears alert_next instead of moving it.
        window.laterButton(c)->menu()->findChild<QAction*>(QStringLiteral("RG_0"))->trigger();
        QVERIFY(f.field(c, "alert_next").isNull()); // "soha"
        QVERIFY(!window.isVisible());               // the last answer closes it
        // afterAnswer was called once for each of the three answers, each time with -1.
        QCOMPARE(answers, (QList<qint64>{-1, -1, -1}));
    }

    // Closed without answers: the rows are due again, and listed again.
    void closedEarlyTheRowsStayDue()
    {
        AlertsFixture f;
        const qint64 a = f.addAlert(QStringLiteral("a"), 8);
        const qint64 b = f.addAlert(QStringLiteral("b"), 9);
        MissedAlertsWindow window(f.dm);
        window.setTodoIds({a, b});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Esc closes the window and empties its waiting list without writing anything.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QVERIFY(window.waitingIds().isEmpty());
        for (qint64 id : {a, b}) {
            QVERIFY(f.field(id, "elintezve").isNull());
            QCOMPARE(f.field(id, "alert_volt").toInt(), 0);
        }
        f.tick();
        f.tick();
        // Nothing was written, so each of the next two ticks lists both rows again.
        QCOMPARE(f.listed, (QList<QVector<qint64>>{{a, b}, {a, b}}));
    }

    // The machine slept while the alert window showed one to-do; two more
    // became due meanwhile. The window gives way, and one list shows all three.
    void aWakeFoldsTheAlertWindowIntoTheList()
    {
        AlertsFixture f;
        // At 9:00 only a (8:30) is due; b (10:00) and c (11:00) are still ahead.
        f.clock.set(f.today + dtv::encodeTime(9, 0));
        const qint64 a = f.addAlert(QStringLiteral("a"), 8, 30);
        const qint64 b = f.addAlert(QStringLiteral("b"), 10);
        const qint64 c = f.addAlert(QStringLiteral("c"), 11);
        TFalert alert(f.dm);
        MissedAlertsWindow missed(f.dm);
        f.dispatcher.showAlert = [&alert](qint64 id) { alert.showModalFor(id); };
        f.dispatcher.showMissedAlerts = [&missed](const QVector<qint64>& ids) {
            missed.showModalFor(ids);
        };
        f.dispatcher.withdrawAlert = [&alert] { alert.withdraw(); };
        qint64 monotonicMs = 0;
        // A named connection that was never opened is not connected. The wake can then come only
        // from checkClocks, which compares the stubbed monotonic reading with the wall clock.
        ResumeWatcher watcher([&monotonicMs] { return monotonicMs; },
                              QDBusConnection(QStringLiteral("zirpa-no-system-bus")));
        connect(&watcher, &ResumeWatcher::resumed, this, [&f] { f.dispatcher.noticeClockJump(); });

        qint64 shownInAlert = -1;
        // Runs inside the alert window's modal loop. The wall clock moves two and a half hours
        // while the monotonic reading moves one second, so checkClocks reports a wake. The
        // dispatcher then withdraws the alert window.
        QTimer::singleShot(0, this, [&] {
            shownInAlert = alert.isVisible() ? alert.todoId() : -1;
            f.clock.set(f.today + dtv::encodeTime(11, 30)); // asleep for two and a half hours
            monotonicMs += 1000;
            watcher.checkClocks();
            if (alert.isVisible()) // it did not give way: answered, so the test goes on
                QTest::mouseClick(alert.SBelintezve, Qt::LeftButton);
        });
        f.tick(); // returns when the alert window has given way
        QCOMPARE(shownInAlert, a);
        QVERIFY(!alert.isVisible());
        // Withdrawing is not an answer: a stays undone and unflagged, so it is due again.
        QVERIFY(f.field(a, "elintezve").isNull());
        QCOMPARE(f.field(a, "alert_volt").toInt(), 0);

        QVector<qint64> listed;
        // Queued before the second round so it runs inside the list window's loop. It records the
        // rows, then rejects so Timer1Timer returns.
        QTimer::singleShot(0, this, [&] {
            listed = missed.waitingIds();
            missed.reject();
            if (alert.isVisible())
                QTest::mouseClick(alert.SBelintezve, Qt::LeftButton);
        });
        // At 11:30, a, b and c are all due and are listed together in alert order.
        f.dispatcher.Timer1Timer();
        QCOMPARE(listed, (QVector<qint64>{a, b, c}));
    }

    // The wall clock against the monotonic one: a sleep or a clock set by
    // hand is a jump; a tick late by some seconds is not.
    void wakeIsTheWallClockLeapingAhead_data()
    {
        QTest::addColumn<double>("wallMinutes");
        QTest::addColumn<qint64>("monotonicMs");
        QTest::addColumn<bool>("resumed");
        // Ten seconds on both clocks: they agree. Thirty wall seconds against one monotonic second
        // still count as on time. Half an hour against one second, or a clock moved back by two
        // hours, are reported as jumps.
        QTest::newRow("ten seconds of both") << 10.0 / 60 << qint64(10000) << false;
        QTest::newRow("a late check") << 0.5 << qint64(1000) << false;
        QTest::newRow("half an hour asleep") << 30.0 << qint64(1000) << true;
        QTest::newRow("clock set back two hours") << -120.0 << qint64(10000) << true;
    }

    void wakeIsTheWallClockLeapingAhead()
    {
        QFETCH(double, wallMinutes);
        QFETCH(qint64, monotonicMs);
        QFETCH(bool, resumed);
        FixedClock clock(2026, 12, 9, 10, 0);
        // The monotonic reading starts away from zero; only its change between checks matters.
        qint64 monotonic = 5000;
        ResumeWatcher watcher([&monotonic] { return monotonic; },
                              QDBusConnection(QStringLiteral("zirpa-no-system-bus")));
        int wakes = 0;
        connect(&watcher, &ResumeWatcher::resumed, this, [&wakes] { ++wakes; });
        clock.advanceMinutes(wallMinutes);
        monotonic += monotonicMs;
        watcher.checkClocks();
        QCOMPARE(wakes, resumed ? 1 : 0);
        watcher.checkClocks(); // the same wake is told once
        QCOMPARE(wakes, resumed ? 1 : 0);
    }

    // An answer in a window closes the notification; "Már elintézve" in a
    // notification takes the row out of the list.
    void notificationsFollowTheWindows()
    {
        AlertsFixture f;
        // Runs a private D-Bus session so the fake notification service and the notifier talk
        // without touching the desktop. The fake service advertises the actions and body
        // capabilities.
        PrivateSessionBus bus;
        QVERIFY(bus.isRunning());
        FakeNotificationService service(bus.connect(QStringLiteral("service")),
                                        {"actions", "body"});
        DesktopNotifier notifier(f.dm, bus.connect(QStringLiteral("program")));
        const qint64 a = f.addAlert(QStringLiteral("a"), 8);
        const qint64 b = f.addAlert(QStringLiteral("b"), 9);
        const qint64 c = f.addAlert(QStringLiteral("c"), 9, 30);

        TFalert alert(f.dm);
        alert.setNotifier(&notifier);
        alert.setTodoId(a);
        alert.show();
        // D-Bus calls arrive asynchronously, hence QTRY_. The body is the deadline line, then the
        // to-do text.
        QTRY_COMPARE(service.notifyCalls.size(), 1);
        QCOMPARE(service.notifyCalls[0].body, QStringLiteral("ma 10:30\na"));
        QTest::mouseClick(alert.SBelintezve, Qt::LeftButton);
        // Answering in the window closes its notification by the id the service returned for it.
        QTRY_COMPARE(service.closeCalls, QVector<uint>{service.notifyCalls[0].returnedId});

        MissedAlertsWindow missed(f.dm);
        missed.setNotifier(&notifier);
        QList<qint64> answers;
        missed.afterAnswer = [&answers](qint64 selectId) { answers << selectId; };
        missed.setTodoIds({b, c});
        missed.show();
        // The list window adds one notification per row, for b and c, which makes three calls in
        // all.
        QTRY_COMPARE(service.notifyCalls.size(), 3);
        QCOMPARE(service.notifyCalls[1].body, QStringLiteral("ma 10:30\nb"));
        // Invoking the "done" action on b's notification marks b done and removes it from the
        // list. As with a button answer, afterAnswer is called with -1 and no message is raised.
        service.invokeAction(service.notifyCalls[1].returnedId, QStringLiteral("done"));
        QTRY_COMPARE(missed.waitingIds(), QVector<qint64>{c});
        QVERIFY(!f.field(b, "elintezve").isNull());
        QVERIFY(f.field(c, "elintezve").isNull());
        QCOMPARE(answers, QList<qint64>{-1});
        QVERIFY(f.prompts.prompter.messages.isEmpty());
    }
};

QTEST_MAIN(TestMissedAlerts)
#include "tst_missedalerts.moc"
