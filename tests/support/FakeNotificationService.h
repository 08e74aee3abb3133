#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariantMap>
#include <QVector>

// A session bus of the test's own: a dbus-daemon started for the test and
// stopped with it, so no test talks to the desktop's bus or its services.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    [[nodiscard]] bool isRunning() const { return !m_address.isEmpty(); }
    // A new connection of its own to the bus, named for the caller.
    [[nodiscard]] QDBusConnection connect(const QString& name);

private:
    QTemporaryFile m_config;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// A notification service (org.freedesktop.Notifications) that records the
// calls it gets and announces what a user would do with a notification.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct NotifyCall
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = -1;
        uint returnedId = 0;
    };

    // Registers itself on the connection under the service's well-known name.
    FakeNotificationService(QDBusConnection connection, QStringList capabilities);
    ~FakeNotificationService() override;

    [[nodiscard]] bool isRegistered() const { return m_registered; }

    QVector<NotifyCall> notifyCalls;
    QVector<uint> closeCalls;

    // What the service sends when the user clicks an action or dismisses.
    void invokeAction(uint id, const QString& action);

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);

private:
    QDBusConnection m_connection;
    QStringList m_capabilities;
    uint m_lastId = 0;
    bool m_registered = false;
};
