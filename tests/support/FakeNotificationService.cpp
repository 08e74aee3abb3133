/*
 * Gives D-Bus tests a private session bus and a recording notification service. PrivateSessionBus
 * writes a config file, starts dbus-daemon with it and takes the bus address from the daemon's
 * first output line. Each named connection it hands out is disconnected before the daemon is
 * stopped. FakeNotificationService exports its slots at the standard path and claims the
 * well-known name. Notify records each call and hands out ids, and invokeAction sends
 * ActionInvoked as a user's click would.
 */
#include "support/FakeNotificationService.h"

#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The bus of a session without service files: nothing is started on demand,
// so a test without the fake service really has no notification service.
const char kBusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    // If any step fails, m_address stays empty and isRunning reports false.
    if (!m_config.open())
        return;
    m_config.write(kBusConfig);
    m_config.flush();
    // --nofork keeps the daemon a child of this test, ended with it; the
    // address is its first line.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + m_config.fileName(),
                    QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000))
        return;
    // Waits until a whole line is there; a timeout also ends the wait, and the empty line read
    // then leaves the bus not running.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    // Connections are dropped before the daemon is stopped.
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    // A daemon that ignores terminate for 5 seconds is killed.
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

FakeNotificationService::FakeNotificationService(QDBusConnection connection,
                                                 QStringList capabilities)
    : m_connection(std::move(connection)), m_capabilities(std::move(capabilities))
{
    // Registered only when both the object and the service name succeed.
    m_registered = m_connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                   m_connection.registerService(kService);
}

FakeNotificationService::~FakeNotificationService()
{
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(kPath);
}

QStringList FakeNotificationService::GetCapabilities()
{
    return m_capabilities;
}

uint FakeNotificationService::Notify(const QString& appName, uint replacesId,
                                     const QString& appIcon, const QString& summary,
                                     const QString& body, const QStringList& actions,
                                     const QVariantMap& hints, int expireTimeout)
{
    NotifyCall call{appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, 0};
    // A nonzero replacesId comes back as the id; otherwise ids count up from 1. Two new calls
    // return 1 then 2, and a replacement does not advance the counter.
    call.returnedId = replacesId != 0 ? replacesId : ++m_lastId;
    notifyCalls.append(call);
    return call.returnedId;
}

void FakeNotificationService::CloseNotification(uint id)
{
    closeCalls.append(id);
}

void FakeNotificationService::invokeAction(uint id, const QString& action)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << action;
    m_connection.send(signal);
}
