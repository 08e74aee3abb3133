/*
 * Tests the window-watching side. TSajatAppMon turns create and destroy notifications into
 * OnAppChange calls keyed by window id. X11WindowWatcher reports other programs' top-level windows
 * through its windowAppeared and windowGone signals. PrivateXServer starts an Xvfb on a free
 * display number and initTestCase points DISPLAY at it, so no foreign windows interfere.
 * OtherPrograms opens its own xcb connection there to create, map and destroy windows and, when
 * asked, keeps _NET_CLIENT_LIST on the root as a window manager would. The title-map test needs no
 * X at all, since it calls notify directly.
 */
#include "integration/TSajatAppMon.h"
#include "integration/X11WindowWatcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// An X server of the test's own, so that no other window comes and goes.
class PrivateXServer
{
public:
    bool start()
    {
        // Display numbers 70 to 99 are tried; a number whose socket or lock file already exists
        // belongs to another server and is skipped.
        for (int n = 70; n < 100; ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            // -nolisten tcp keeps the server to its local socket.
            m_server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n),
                                                    QStringLiteral("-screen"), QStringLiteral("0"),
                                                    QStringLiteral("640x480x24"),
                                                    QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                    // no reset when the last client leaves
                                                    QStringLiteral("-noreset")});
            // If the process cannot be launched at all (Xvfb missing, say), the search ends
            // instead of trying the next number.
            if (!m_server.waitForStarted(5000))
                return false;
            // Ready once its socket is there; gone when another test took the number.
            for (int tries = 0; tries < 200 && m_server.state() == QProcess::Running; ++tries) {
                // Polls up to 200 times, 50 ms apart, about 10 s in all, and stops early once the
                // process has exited.
                if (QFile::exists(socket)) {
                    display = QStringLiteral(":%1").arg(n);
                    return true;
                }
                QTest::qWait(50);
            }
            // Kill and wait before the next number, so that m_server, a single QProcess, can be
            // started again.
            m_server.kill();
            m_server.waitForFinished();
        }
        return false;
    }
    ~PrivateXServer()
    {
        // Terminate, then wait up to 5 s for the server to exit.
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    // ":n" of the running server; empty until start returns true.
    QString display;

private:
    QProcess m_server;
};

// The windows of "other programs", made on a connection of the test's own.
class OtherPrograms
{
public:
    // A null display name makes xcb use DISPLAY, so an OtherPrograms must be made after
    // initTestCase has pointed it at the private server.
    OtherPrograms() : m_c(xcb_connect(nullptr, nullptr))
    {
        // Root window of the first screen; every window made here is its direct child, i.e.
        // top-level.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~OtherPrograms() { xcb_disconnect(m_c); }

    xcb_window_t window(const QString& title, std::uint32_t pid = 0, bool overrideRedirect = false)
    {
        // Creates an unmapped 100x80 window at 10,10 with the title in _NET_WM_NAME as UTF-8. The
        // pid goes into _NET_WM_PID only when it is non-zero, so pid 0 leaves the window with no
        // such property. Window managers are meant to leave override-redirect windows alone.
        const xcb_window_t w = xcb_generate_id(m_c);
        const std::uint32_t values[] = {overrideRedirect ? 1u : 0u};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, 10, 10, 100, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT, values);
        const QByteArray utf8 = title.toUtf8();
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"),
                            atom("UTF8_STRING"), 8, utf8.size(), utf8.constData());
        if (pid != 0)
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
        return w;
    }
    void belongsTo(xcb_window_t w, xcb_window_t owner)
    {
        // WM_TRANSIENT_FOR names owner, which marks w as that window's dialog.
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &owner);
    }
    void map(xcb_window_t w) { xcb_map_window(m_c, w); }
    void destroy(xcb_window_t w) { xcb_destroy_window(m_c, w); }
    // What a window manager keeps on the root window.
    void setClientList(const QList<xcb_window_t>& windows)
    {
        // Replaces the whole list each time. xcb_window_t is a 32-bit id, so the QList's storage
        // passes unchanged as the 32-bit property data.
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_CLIENT_LIST"),
                            XCB_ATOM_WINDOW, 32, std::uint32_t(windows.size()), windows.constData());
    }
    // A round trip: the reply to GetInputFocus comes only after the server has handled every
    // earlier request, which a plain flush does not ensure; the reply itself is only freed.
    void flush() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

private:
    xcb_atom_t atom(const char* name)
    {
        // only_if_exists is 0, so a new atom is created; a failed reply yields XCB_ATOM_NONE.
        auto* reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
};

// One call to TSajatAppMon::notify; in the rows, code 1 opens a window, code 2 closes it, and the
// title may be empty.
struct Notification
{
    int code;
    qint64 window;
    QString title;
};

} // namespace

class TestWindowWatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The host session's Wayland variables are cleared, since Available reports false while
        // WAYLAND_DISPLAY is set. DISPLAY is replaced only once the server is up, so every later
        // connection goes to it.
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        QVERIFY2(m_server.start(), "Xvfb did not start");
        qputenv("DISPLAY", m_server.display.toLocal8Bit());
    }

    void titleMapDecidesWhatIsReported_data();
    void titleMapDecidesWhatIsReported();
    void monitorNeedsAnX11Display();
    void otherProgramsWindowsAreReported_data();
    void otherProgramsWindowsAreReported();

private:
    PrivateXServer m_server;
};

void TestWindowWatcher::titleMapDecidesWhatIsReported_data()
{
    QTest::addColumn<bool>("listenDestroy");
    QTest::addColumn<QVector<Notification>>("notifications");
    QTest::addColumn<QStringList>("events");
    // Each expected line is "message title window". A destroy reports the title stored at create,
    // not the one it carries. A window created without a title is never stored, so its destroy
    // reports nothing either.
    QTest::newRow("start and close") << true
                                     << QVector<Notification>{{1, 5, "Jegyzettömb"}, {2, 5, {}}}
                                     << QStringList{"create Jegyzettömb 5", "destroy Jegyzettömb 5"};
    QTest::newRow("closed under its first title")
        << true << QVector<Notification>{{1, 5, "első"}, {2, 5, "második"}}
        << QStringList{"create első 5", "destroy első 5"};
    QTest::newRow("no title when it appeared")
        << true << QVector<Notification>{{1, 5, {}}, {2, 5, {}}} << QStringList{};
    QTest::newRow("closed without a start") << true << QVector<Notification>{{2, 6, {}}}
                                            << QStringList{};
    // With ListenDestroy false only the create is reported, yet the final check still expects the
    // title map to be empty.
    QTest::newRow("closes not listened to")
        << false << QVector<Notification>{{1, 5, "a"}, {2, 5, {}}} << QStringList{"create a 5"};
    QTest::newRow("an id used again")
        << true << QVector<Notification>{{1, 5, "a"}, {2, 5, {}}, {1, 5, "b"}, {2, 5, {}}}
        << QStringList{"create a 5", "destroy a 5", "create b 5", "destroy b 5"};
    // Titles are cut to 254 characters: the 300 x's come back as 254.
    QTest::newRow("a long title is cut")
        << true << QVector<Notification>{{1, 5, QString(300, QLatin1Char('x'))}, {2, 5, {}}}
        << QStringList{"create " + QString(254, QLatin1Char('x')) + " 5",
                       "destroy " + QString(254, QLatin1Char('x')) + " 5"};
    // Codes 10 and 12 produce no call at all.
    QTest::newRow("end task and commands not listened to")
        << true << QVector<Notification>{{10, 5, "a"}, {12, 5, "a"}} << QStringList{};
}

void TestWindowWatcher::titleMapDecidesWhatIsReported()
{
    QFETCH(bool, listenDestroy);
    QFETCH(QVector<Notification>, notifications);
    QFETCH(QStringList, events);
    TSajatAppMon monitor;
    monitor.ListenDestroy = listenDestroy;
    QStringList seen;
    monitor.OnAppChange = [&](const QString& uzenet, const QString& title, int, qint64,
                              qint64 window) {
        seen << QStringLiteral("%1 %2 %3").arg(uzenet, title).arg(window);
    };
    for (const Notification& n : notifications)
        monitor.notify(n.code, n.window, n.title);
    QCOMPARE(seen, events);
    // Every sequence ends with the map empty, whether its entries were removed on destroy or never
    // added.
    QCOMPARE(monitor.titleMapSize(), 0);
}

void TestWindowWatcher::monitorNeedsAnX11Display()
{
    // With the private X server in DISPLAY, the monitor is available and can be switched on and
    // off.
    QVERIFY(TSajatAppMon::Available());
    TSajatAppMon monitor;
    monitor.setActive(true);
    QVERIFY(monitor.Active());
    monitor.setActive(false);
    QVERIFY(!monitor.Active());

    // A Wayland session shows an X11 client only the other X11 clients.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    // Once unavailable, setActive(true) leaves the monitor inactive.
    QVERIFY(!TSajatAppMon::Available());
    monitor.setActive(true);
    QVERIFY(!monitor.Active());
    qunsetenv("WAYLAND_DISPLAY");
    const QByteArray display = qgetenv("DISPLAY");
    // No server answers on display 99999; DISPLAY is restored afterwards so later tests still
    // reach the private server.
    qputenv("DISPLAY", ":99999");
    QVERIFY(!TSajatAppMon::Available());
    monitor.setActive(true);
    QVERIFY(!monitor.Active());
    qputenv("DISPLAY", display);
}

void TestWindowWatcher::otherProgramsWindowsAreReported_data()
{
    QTest::addColumn<bool>("windowManager");
    QTest::newRow("no window manager") << false;
    QTest::newRow("a window manager's client list") << true;
}

// Both rows drive the same windows. With windowManager, the test rewrites _NET_CLIENT_LIST on
// every map and close, as a manager would; without it, the list is never set. Both rows expect the
// same reports.
void TestWindowWatcher::otherProgramsWindowsAreReported()
{
    QFETCH(bool, windowManager);
    OtherPrograms programs;
    QList<xcb_window_t> managed;
    const auto manage = [&](xcb_window_t w) {
        programs.map(w);
        managed << w;
        if (windowManager)
            programs.setClientList(managed);
    };
    const auto close = [&](xcb_window_t w) {
        managed.removeAll(w);
        if (windowManager)
            programs.setClientList(managed);
        programs.destroy(w);
    };
    // An empty list exists before the watcher starts, as it would under a running manager.
    if (windowManager)
        programs.setClientList({});
    // earlier is open and managed before start; the flush makes sure the server holds it before
    // the watcher looks.
    const xcb_window_t earlier = programs.window("Korábbi", 1);
    manage(earlier);
    programs.flush();

    X11WindowWatcher watcher;
    QSignalSpy appeared(&watcher, &X11WindowWatcher::windowAppeared);
    QSignalSpy gone(&watcher, &X11WindowWatcher::windowGone);
    // Watching begins here, and start must report success.
    QVERIFY(watcher.start());

    const xcb_window_t notepad = programs.window("Jegyzettömb", 1);
    manage(notepad);
    const xcb_window_t menu = programs.window("menü", 1, true);
    programs.map(menu); // override-redirect: no manager ever lists it
    const xcb_window_t dialog = programs.window("Mentés másként", 1);
    // A dialog, transient for notepad.
    programs.belongsTo(dialog, notepad);
    manage(dialog);
    // This window carries the test process's own pid.
    const xcb_window_t own = programs.window("Zirpa", std::uint32_t(QCoreApplication::applicationPid()));
    manage(own);
    // The window has no pid property at all.
    const xcb_window_t last = programs.window("Számológép");
    manage(last);
    programs.flush();
    // The last window comes last: when it is reported, every other one was seen.
    QTRY_COMPARE(appeared.count(), 2);
    // windowAppeared carries the window id, the title and the pid given at creation, in that
    // order.
    QCOMPARE(appeared.at(0).at(0).toLongLong(), qint64(notepad));
    QCOMPARE(appeared.at(0).at(1).toString(), QStringLiteral("Jegyzettömb"));
    QCOMPARE(appeared.at(0).at(2).toLongLong(), 1);
    QCOMPARE(appeared.at(1).at(0).toLongLong(), qint64(last));
    QCOMPARE(appeared.at(1).at(1).toString(), QStringLiteral("Számológép"));

    close(earlier); // open before the watching began: never reported
    close(dialog);
    close(notepad);
    programs.destroy(menu);
    close(own);
    close(last);
    programs.flush();
    // Only notepad and last are expected to go: earlier, dialog, menu and own were never reported,
    // so their closing is not reported either.
    QTRY_COMPARE(gone.count(), 2);
    // A manager may drop several windows from its list at once, in any order.
    QSet<qint64> goneWindows{gone.at(0).at(0).toLongLong(), gone.at(1).at(0).toLongLong()};
    // The two windows are compared as a set, since their order is not fixed.
    QCOMPARE(goneWindows, (QSet<qint64>{qint64(notepad), qint64(last)}));
    // Closing windows must not report any window as appeared again.
    QCOMPARE(appeared.count(), 2);
}

QTEST_MAIN(TestWindowWatcher)
#include "tst_windowwatcher.moc"
