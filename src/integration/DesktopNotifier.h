#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusPendingCallWatcher;
class TDM;

// An alert also shows as a desktop notification (org.freedesktop.Notifications
// on the session bus), from which the to-do can be marked done or its alert
// window brought forward. The windows tell it when they show and when they
// are answered; it tells them when the notification was answered. Without a
// notification service the windows work as ever: one warning line says why no
// notification appears, and nothing else is said.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    // The action keys the notification offers.
    static inline const QString kDoneAction = QStringLiteral("done");
    static inline const QString kOpenAction = QStringLiteral("open");

    // On the session bus.
    explicit DesktopNotifier(TDM& dm, QObject* parent = nullptr);
    DesktopNotifier(TDM& dm, const QDBusConnection& bus, QObject* parent = nullptr);

    // Shows the to-do's notification, replacing the one it already has, while
    // setting asztali_ertesites is on.
    void notifyAlert(qint64 todoId, const QString& whenText, const QString& description);
    // The to-do was answered in its window: its notification is closed.
    void closeAlert(qint64 todoId);
    // A notification was asked for and not answered or closed since.
    [[nodiscard]] bool isShowing(qint64 todoId) const;

signals:
    // "Már elintézve" in the notification completed the to-do (with its next
    // occurrence, newId, or -1): the window showing it closes.
    void alertCompleted(qint64 todoId, qint64 newId);
    // "Megnyitás": the window showing the to-do comes forward.
    void openRequested(qint64 todoId);

private slots:
    void onActionInvoked(uint notificationId, const QString& action);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    struct Entry
    {
        QString whenText;
        QString description;
        uint serverId = 0; // kept after closing: the next alert replaces it
        bool open = false;
        bool waitingForCapabilities = false;
        bool sending = false;
        bool sendAgain = false; // changed while a Notify was under way
        bool closeWhenSent = false;
    };

    [[nodiscard]] bool enabled() const;
    void askCapabilities();
    void capabilitiesAnswered(QDBusPendingCallWatcher* call);
    void send(qint64 todoId);
    void sent(qint64 todoId, QDBusPendingCallWatcher* call);
    void sendClose(uint serverId);
    void completeFromNotification(qint64 todoId);
    [[nodiscard]] QString bodyOf(const Entry& entry) const;
    [[nodiscard]] QStringList actions() const;
    void warnOnce(const QString& reason);

    TDM& m_dm;
    QDBusConnection m_bus;
    enum class Capabilities { Unknown, Asking, Known };
    Capabilities m_capabilitiesState = Capabilities::Unknown;
    QStringList m_capabilities;
    QHash<qint64, Entry> m_entries;
    QHash<uint, qint64> m_todoOfNotification;
    bool m_warned = false;
};
