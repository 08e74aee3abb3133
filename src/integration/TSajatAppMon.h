#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class X11WindowWatcher;

// Turns the desktop's reports of top-level windows into start and close
// events with the window's id and title. A window is reported under the
// title it had when it appeared: the title map keeps it until the window
// goes, so a window that appeared without a title is reported neither at
// its start nor at its close, and one that appeared while the monitor was
// off has no entry and its close is not reported.
class TSajatAppMon : public QObject
{
    Q_OBJECT

public:
    // The desktop's notifications, numbered as the log has always known them.
    enum Code { WindowCreated = 1, WindowDestroyed = 2, EndTask = 10, AppCommand = 12 };
    static constexpr int kMaxTitleLength = 254;

    explicit TSajatAppMon(QObject* parent = nullptr);
    ~TSajatAppMon() override;

    // Whether the desktop's notifications are received. Switching on can fail
    // (no X11 display): Active then stays false. Switching off keeps the map.
    [[nodiscard]] bool Active() const { return m_active; }
    void setActive(bool active);
    // Whether this desktop can report other programs' windows at all.
    [[nodiscard]] static bool Available();

    bool ListenCreate = true;
    bool ListenDestroy = false;
    bool ListenEndtask = false;
    bool ListenAppcommand = false;

    // uzenet ("create", "destroy", "endtask"), title, taskid, processid, ablakid.
    std::function<void(const QString& uzenet, const QString& title, int taskid,
                       qint64 processid, qint64 ablakid)>
        OnAppChange;

    // One notification of the desktop: the window's id, and for a created
    // window its current title and process.
    void notify(int code, qint64 window, const QString& currentTitle = {}, qint64 processId = 0);

    [[nodiscard]] int titleMapSize() const { return int(m_titles.size()); }

private:
    bool m_active = false;
    QHash<qint64, QString> m_titles;
    std::unique_ptr<X11WindowWatcher> m_watcher;
};
