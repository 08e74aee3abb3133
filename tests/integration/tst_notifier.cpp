/*
 * Integration tests for the desktop notifier, each built on a NotifierFixture that opens a diary
 * in a temporary folder, adds one pending to-do and puts a fake notification service and the
 * notifier on a private session bus. Tests call notifyAlert or closeAlert, then read what the fake
 * service recorded, or drive it back through invokeAction and check the notifier's signals and the
 * to-do's stored state. Calls travel over the bus, so most checks wait with QTRY_ macros or
 * qWaitFor rather than reading at once.
 */
#include "common/Clock.h"
#include "common/Languages.h"
#include "integration/DesktopNotifier.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "storage/WriterQueue.h"
#include "support/FakeNotificationService.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// The capabilities of a full-featured service, which shows buttons and a body; a row that leaves
// out "actions" expects no buttons.
const QStringList kFullService = {"actions", "body"};

// A diary with one pending to-do whose alert has come, and the notifier of a
// program on the test's own bus.
struct NotifierFixture
{
    // With withService false the fake service never joins the bus, so the notifier has nobody to
    // talk to; service then stays empty and must not be dereferenced.
    explicit NotifierFixture(const QStringList& capabilities = kFullService,
                             bool withService = true)
    {
        dm.openMain(folder.path());
        todo = AddTodo(dm, {{"leiras", "Üzleti megbeszélés"},
                            {"tip", 0},
                            {"datum_tol", dtv::encode(2026, 12, 9)},
                            {"ido_tol", dtv::encodeTime(14, 0)},
                            {"alert_tip", 1},
                            {"alert_elotte", 0},
                            {"alert_next", dtv::encode(2026, 12, 9, 14, 0)}});
        // The service connects under its own name before the notifier is made on a separate
        // connection of the same bus.
        if (withService)
            service.emplace(bus.connect(QStringLiteral("service")), capabilities);
        notifier.emplace(dm, bus.connect(QStringLiteral("program")));
    }

    // The notification the service shows for the to-do, once it has come.
    uint shownId()
    {
        // qWaitFor spins the event loop until the fake service has a notify call or its default
        // timeout passes; on timeout the result is 0, which every caller rejects.
        if (!QTest::qWaitFor([this] { return !service->notifyCalls.isEmpty(); }))
            return 0;
        // last(), so after a repeated alert this gives the newest id.
        return service->notifyCalls.last().returnedId;
    }

    // A to-do counts as done once its elintezve field holds any non-null value.
    bool isDone() { return !TodoField(dm, todo, "elintezve").isNull(); }

    // Members are built top to bottom and destroyed in reverse, so the notifier and the service
    // leave the bus before the bus, the diary and the folder go, and the prompter scope outlives
    // all of them.
    RecordingPrompterScope prompts;
    PrivateSessionBus bus;
    TempProgramFolder folder;
    TDM dm;
    // Stays -1 until the constructor stores the added row's id.
    qint64 todo = -1;
    std::optional<FakeNotificationService> service;
    std::optional<DesktopNotifier> notifier;
};

} // namespace

class TestNotifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A throwaway bus is started only to fail the whole run up front when dbus-daemon is
        // missing, instead of in every test.
        PrivateSessionBus bus;
        if (!bus.isRunning())
            QFAIL("dbus-daemon did not start: scripts/install-deps.sh installs it");
    }

    // QtTest runs init before each test function, so each starts from a freshly reset Languages
    // state.
    void init() { Languages::instance().reset(); }

    void theNotificationCarriesTheAlert_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("body");
        // Actions in the notification spec's layout, key then label for each button, so "done" and
        // "open" are the keys invokeAction sends back.
        const QStringList buttons = {"done", "Már elintézve", "open", "Megnyitás"};
        QTest::newRow("with buttons")
            << kFullService << "Üzleti megbeszélés" << buttons << "ma 14:00\nÜzleti megbeszélés";
        QTest::newRow("a service without buttons")
            << QStringList{"body"} << "Üzleti megbeszélés" << QStringList{}
            << "ma 14:00\nÜzleti megbeszélés";
        // When the service advertises body-markup, the description's <, > and & must arrive
        // escaped so they show as text.
        QTest::newRow("markup in the body is text")
            << QStringList{"actions", "body", "body-markup"} << "<b>Anna & Béla</b>" << buttons
            << "ma 14:00\n&lt;b&gt;Anna &amp; Béla&lt;/b&gt;";
    }

    void theNotificationCarriesTheAlert()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, description);
        QFETCH(QStringList, actions);
        QFETCH(QString, body);
        NotifierFixture f(capabilities);
        QVERIFY(f.service->isRegistered());
        f.notifier->notifyAlert(f.todo, QStringLiteral("ma 14:00"), description);
        QVERIFY(f.shownId() != 0);
        const FakeNotificationService::NotifyCall& call = f.service->notifyCalls.first();
        QCOMPARE(call.appName, QStringLiteral("Zirpa"));
        QCOMPARE(call.summary, QStringLiteral("Zirpa"));
        QCOMPARE(call.appIcon, QStringLiteral("zirpa"));
        QCOMPARE(call.body, body);
        QCOMPARE(call.actions, actions);
        // A replacesId of 0 asks the service for a new notification rather than replacing one.
        QCOMPARE(call.replacesId, 0u);
        QVERIFY(f.notifier->isShowing(f.todo));
    }

    // The same to-do alerting again replaces its notification; another one
    // gets its own.
    void aSecondAlertReplacesTheFirst()
    {
        NotifierFixture f;
        f.notifier->notifyAlert(f.todo, QStringLiteral("ma 14:00"), QStringLiteral("A"));
        const uint first = f.shownId();
        QVERIFY(first != 0);
        f.notifier->notifyAlert(f.todo, QStringLiteral("ma 14:00"), QStringLiteral("A"));
        QTRY_COMPARE(f.service->notifyCalls.size(), 2);
        // The repeat carries the first id as replacesId so the service swaps it in place, while
        // the other to-do below gets 0.
        QCOMPARE(f.service->notifyCalls[1].replacesId, first);
        f.notifier->notifyAlert(f.todo + 1, QStringLiteral("holnap"), QStringLiteral("B"));
        QTRY_COMPARE(f.service->notifyCalls.size(), 3);
        QCOMPARE(f.service->notifyCalls[2].replacesId, 0u);
    }

    void doneInTheNotificationCompletesTheTodo()
    {
        // The clock is fixed at the to-do's alert time while it is completed.
        FixedClock clock(2026, 12, 9, 14, 0);
        NotifierFixture f;
        QSignalSpy completed(&*f.notifier, &DesktopNotifier::alertCompleted);
        QSignalSpy opened(&*f.notifier, &DesktopNotifier::openRequested);
        f.notifier->notifyAlert(f.todo, QStringLiteral("ma 14:00"), QStringLiteral("A"));
        const uint shown = f.shownId();
        QVERIFY(shown != 0);
        // Another program's notification with the same action key is not ours.
        f.service->invokeAction(shown + 100, QStringLiteral("done"));
        // Open comes first: it must emit openRequested with the to-do's id without completing it.
        f.service->invokeAction(shown, QStringLiteral("open"));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toLongLong(), f.todo);
        QVERIFY(!f.isDone());
        f.service->invokeAction(shown, QStringLiteral("done"));
        QTRY_COMPARE(completed.size(), 1);
        QVERIFY(f.isDone());
        QCOMPARE(completed.first().at(0).toLongLong(), f.todo);
        QCOMPARE(completed.first().at(1).toLongLong(), -1); // not recurring: no next one
        QVERIFY(!f.notifier->isShowing(f.todo));
        // Completing from the notification raises no prompter message.
        QVERIFY(f.prompts.prompter.messages.isEmpty());
    }

    // Answered in its window: the notification goes, and a late click on it
    // changes nothing.
    void answeredInTheWindowClosesTheNotification()
    {
        NotifierFixture f;
        f.notifier->notifyAlert(f.todo, QStringLiteral("ma 14:00"), QStringLiteral("A"));
        const uint shown = f.shownId();
        QVERIFY(shown != 0);
        f.notifier->closeAlert(f.todo);
        // closeAlert must lead to exactly one close call, carrying the shown id.
        QTRY_COMPARE(f.service->closeCalls, QVector<uint>{shown});
        // The spies start after the close, so they count only what the late click does.
        QSignalSpy completed(&*f.notifier, &DesktopNotifier::alertCompleted);
        QSignalSpy opened(&*f.notifier, &DesktopNotifier::openRequested);
        f.service->invokeAction(shown, QStringLiteral("done"));
        // The service's messages keep their order: once a later click has come
        // through, the one on the closed notification has been dealt with.
        f.notifier->notifyAlert(f.todo + 1, QStringLiteral("holnap"), QStringLiteral("B"));
        QTRY_COMPARE(f.service->notifyCalls.size(), 2);
        f.service->invokeAction(f.service->notifyCalls[1].returnedId, QStringLiteral("open"));
        QTRY_COMPARE(opened.size(), 1);
        // The open on the other notification came through, yet the earlier done click on the
        // closed one emitted nothing.
        QVERIFY(completed.isEmpty());
        QVERIFY(!f.isDone());
    }

    // While the settings dialog's transaction is open the answer waits, so its
    // roll-back cannot swallow it.
    void doneWaitsForTheSettingsDialog()
    {
        NotifierFixture f;
        QSignalSpy completed(&*f.notifier, &DesktopNotifier::alertCompleted);
        f.notifier->notifyAlert(f.todo, QStringLiteral("ma 14:00"), QStringLiteral("A"));
        const uint shown = f.shownId();
        QVERIFY(shown != 0);
        {
            // LongTransaction holds the diary's writers open as the dialog would; the done click
            // then queues behind it, which waiting() reports as 1.
            LongTransaction visit(f.dm.DB, f.dm.writers);
            f.service->invokeAction(shown, QStringLiteral("done"));
            QTRY_COMPARE(f.dm.writers.waiting(), 1);
            QVERIFY(completed.isEmpty());
        } // rolled back, as by Esc
        // Leaving the scope rolls the transaction back and the queued write runs at once, so no
        // QTRY is needed and the completion survives the roll-back.
        QCOMPARE(completed.size(), 1);
        QVERIFY(f.isDone());
    }

    void theSettingSwitchesThemOff()
    {
        NotifierFixture f;
        // With asztali_ertesites false nothing is shown; the count of 1 below proves that first
        // alert never reached the service.
        WriteSetting(f.dm, SettingKey::asztali_ertesites, false);
        f.notifier->notifyAlert(f.todo, QStringLiteral("ma 14:00"), QStringLiteral("A"));
        QVERIFY(!f.notifier->isShowing(f.todo));
        WriteSetting(f.dm, SettingKey::asztali_ertesites, true);
        f.notifier->notifyAlert(f.todo + 1, QStringLiteral("holnap"), QStringLiteral("B"));
        QVERIFY(f.shownId() != 0);
        QCOMPARE(f.service->notifyCalls.size(), 1);
        // The body is the when-text and the description joined by a newline.
        QCOMPARE(f.service->notifyCalls.first().body, QStringLiteral("holnap\nB"));
    }

    // No service on the bus, or no bus at all: no box, one warning line for
    // the whole run, and the alerts carry on in their windows.
    void withoutAServiceOneWarningAndNoBox_data()
    {
        QTest::addColumn<bool>("withBus");
        QTest::newRow("a bus without the service") << true;
        QTest::newRow("no bus") << false;
    }

    void withoutAServiceOneWarningAndNoBox()
    {
        QFETCH(bool, withBus);
        // The fixture comes without a service; for the "no bus" row a second notifier gets a named
        // connection that was never opened.
        NotifierFixture f(kFullService, false);
        std::optional<DesktopNotifier> noBus;
        if (!withBus)
            noBus.emplace(f.dm, QDBusConnection(QStringLiteral("zirpa-never-connected")));
        DesktopNotifier& notifier = withBus ? *f.notifier : *noBus;
        const QRegularExpression warning(QStringLiteral("no desktop notifications"));
        // Exactly one matching warning is expected from the first alert.
        QTest::ignoreMessage(QtWarningMsg, warning);
        notifier.notifyAlert(f.todo, QStringLiteral("ma 14:00"), QStringLiteral("A"));
        QTRY_VERIFY(!notifier.isShowing(f.todo));
        // From here any further warning, a second copy included, fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); // nothing more is said
        notifier.notifyAlert(f.todo + 1, QStringLiteral("holnap"), QStringLiteral("B"));
        QTRY_VERIFY(!notifier.isShowing(f.todo + 1));
        // Neither alert brings up a prompter message or touches the to-do.
        QVERIFY(f.prompts.prompter.messages.isEmpty());
        QVERIFY(!f.isDone());
    }
};

QTEST_MAIN(TestNotifier)
#include "tst_notifier.moc"
