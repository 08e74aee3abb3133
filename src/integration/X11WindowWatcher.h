#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

// Watches the X11 display for other programs' top-level windows on a
// connection of its own, so the event masks Qt selects on the root window
// are left as they are. With a window manager that keeps _NET_CLIENT_LIST,
// a window counts from when the manager takes it on until it drops it;
// without one, from its first mapping until it is destroyed. Menus, tool
// tips (override-redirect) and dialogs that belong to another window
// (WM_TRANSIENT_FOR) are not reported. Windows already open when watching
// starts are not reported either.
class X11WindowWatcher : public QObject
{
    Q_OBJECT

public:
    explicit X11WindowWatcher(QObject* parent = nullptr);
    ~X11WindowWatcher() override;

    // An X11 display is reachable and the session is not a Wayland one (where
    // an X11 client sees only the other X11 clients' windows).
    [[nodiscard]] static bool displayAvailable();

    // Connects to $DISPLAY and starts watching; false when that fails.
    bool start();

signals:
    // title: _NET_WM_NAME, else WM_NAME; pid: _NET_WM_PID, else 0.
    void windowAppeared(qint64 window, const QString& title, qint64 pid);
    void windowGone(qint64 window);

private:
    void readEvents();
    void handleEvent(const void* event);
    void clientListChanged();
    void windowMapped(std::uint32_t window, bool overrideRedirect);
    void windowDestroyed(std::uint32_t window);
    void report(std::uint32_t window);
    [[nodiscard]] QList<std::uint32_t> clientList(bool* supported = nullptr) const;
    [[nodiscard]] QString titleOf(std::uint32_t window) const;
    [[nodiscard]] qint64 processOf(std::uint32_t window) const;
    [[nodiscard]] bool belongsToAnotherWindow(std::uint32_t window) const;
    [[nodiscard]] QByteArray property(std::uint32_t window, std::uint32_t name,
                                      std::uint32_t type) const;
    [[nodiscard]] std::uint32_t atom(const char* name) const;
    void takeInitialWindows();

    xcb_connection_t* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_clientListAtom = 0;
    std::uint32_t m_netWmName = 0;
    std::uint32_t m_utf8String = 0;
    std::uint32_t m_netWmPid = 0;
    bool m_useClientList = false;
    // Windows the watcher knows as open (reported or not), and the reported ones.
    QSet<std::uint32_t> m_known;
    QSet<std::uint32_t> m_reported;
};
