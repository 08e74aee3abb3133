#include "integration/TSajatAppMon.h"

#include "integration/X11WindowWatcher.h"

TSajatAppMon::TSajatAppMon(QObject* parent) : QObject(parent) {}

TSajatAppMon::~TSajatAppMon() = default;

bool TSajatAppMon::Available()
{
    return X11WindowWatcher::displayAvailable();
}

void TSajatAppMon::setActive(bool active)
{
    if (active == m_active)
        return;
    if (!active) {
        m_watcher.reset();
        m_active = false;
        return;
    }
    auto watcher = std::make_unique<X11WindowWatcher>();
    if (!watcher->start())
        return;
    connect(watcher.get(), &X11WindowWatcher::windowAppeared, this,
            [this](qint64 window, const QString& title, qint64 pid) {
                notify(WindowCreated, window, title, pid);
            });
    connect(watcher.get(), &X11WindowWatcher::windowGone, this,
            [this](qint64 window) { notify(WindowDestroyed, window); });
    m_watcher = std::move(watcher);
    m_active = true;
}

void TSajatAppMon::notify(int code, qint64 window, const QString& currentTitle, qint64 processId)
{
    QString uzenet;
    bool listened = false;
    switch (code) {
    case WindowCreated:
        uzenet = QStringLiteral("create");
        listened = ListenCreate;
        break;
    case WindowDestroyed:
        uzenet = QStringLiteral("destroy");
        listened = ListenDestroy;
        break;
    case EndTask:
        if (!ListenEndtask)
            return;
        uzenet = QStringLiteral("endtask");
        listened = true;
        break;
    default:
        // Application commands have no counterpart on this desktop.
        return;
    }
    QString title = currentTitle.left(kMaxTitleLength);
    if (code == WindowCreated)
        m_titles.insert(window, title);
    else if (code == WindowDestroyed)
        title = m_titles.take(window);
    if (!title.isEmpty() && listened && OnAppChange)
        OnAppChange(uzenet, title, 0, processId, window);
}
