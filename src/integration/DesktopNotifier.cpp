#include "integration/DesktopNotifier.h"

#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/MessageBoxes.h"
#include "model/AlertAnswers.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kAppName = QStringLiteral("Zirpa");
// The icon theme name scripts/install.sh gives the program's picture, and the
// name of its menu entry.
const QString kIconName = QStringLiteral("zirpa");
// A busy service must not keep an alert's notification waiting for long.
constexpr int kCallTimeoutMs = 5000;
// The notification stays until it is answered here or in the window.
constexpr qint32 kNeverExpires = 0;
constexpr uchar kNormalUrgency = 1;

} // namespace

DesktopNotifier::DesktopNotifier(TDM& dm, QObject* parent)
    : DesktopNotifier(dm, QDBusConnection::sessionBus(), parent)
{
}

DesktopNotifier::DesktopNotifier(TDM& dm, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_dm(dm), m_bus(bus)
{
    if (!m_bus.isConnected())
        return;
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

bool DesktopNotifier::enabled() const
{
    try {
        return ReadBool(m_dm, SettingKey::asztali_ertesites);
    } catch (const ZirpaError&) {
        return true; // the setting's default
    }
}

void DesktopNotifier::notifyAlert(qint64 todoId, const QString& whenText,
                                  const QString& description)
{
    if (todoId < 0 || !enabled())
        return;
    if (!m_bus.isConnected()) {
        warnOnce(m_bus.lastError().message());
        return;
    }
    Entry& entry = m_entries[todoId];
    entry.whenText = whenText;
    entry.description = description;
    entry.open = true;
    entry.closeWhenSent = false;
    if (m_capabilitiesState != Capabilities::Known) {
        // Whether the service shows buttons decides what is sent.
        entry.waitingForCapabilities = true;
        askCapabilities();
        return;
    }
    send(todoId);
}

void DesktopNotifier::closeAlert(qint64 todoId)
{
    const auto entry = m_entries.find(todoId);
    if (entry == m_entries.end() || !entry->open)
        return;
    entry->open = false;
    entry->waitingForCapabilities = false;
    entry->sendAgain = false;
    if (entry->sending)
        entry->closeWhenSent = true; // its id comes with the answer
    else if (entry->serverId != 0)
        sendClose(entry->serverId);
}

bool DesktopNotifier::isShowing(qint64 todoId) const
{
    const auto entry = m_entries.constFind(todoId);
    return entry != m_entries.cend() && entry->open;
}

void DesktopNotifier::askCapabilities()
{
    if (m_capabilitiesState == Capabilities::Asking)
        return;
    m_capabilitiesState = Capabilities::Asking;
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                             QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &DesktopNotifier::capabilitiesAnswered);
}

void DesktopNotifier::capabilitiesAnswered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusPendingReply<QStringList> reply = *call;
    QList<qint64> waiting;
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->waitingForCapabilities)
            waiting << entry.key();
        entry->waitingForCapabilities = false;
    }
    if (reply.isError()) {
        // No service: the alerts waiting here show in their windows only; the
        // next alert asks again, in case a service has started since.
        m_capabilitiesState = Capabilities::Unknown;
        for (qint64 todoId : waiting)
            m_entries[todoId].open = false;
        warnOnce(reply.error().message());
        return;
    }
    m_capabilities = reply.value();
    m_capabilitiesState = Capabilities::Known;
    for (qint64 todoId : waiting)
        send(todoId);
}

QString DesktopNotifier::bodyOf(const Entry& entry) const
{
    const bool markup = m_capabilities.contains(QStringLiteral("body-markup"));
    QStringList lines;
    for (const QString& line : {entry.whenText, entry.description}) {
        if (!line.isEmpty())
            lines << (markup ? line.toHtmlEscaped() : line);
    }
    return lines.join(u'\n');
}

QStringList DesktopNotifier::actions() const
{
    if (!m_capabilities.contains(QStringLiteral("actions")))
        return {};
    return {kDoneAction, ConstText(u"SXZirpaNotifyDone"), kOpenAction,
            ConstText(u"SXZirpaNotifyOpen")};
}

void DesktopNotifier::send(qint64 todoId)
{
    Entry& entry = m_entries[todoId];
    if (entry.sending) {
        entry.sendAgain = true; // the answer brings the id to replace
        return;
    }
    entry.sending = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kIconName);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency));
    call << kAppName << entry.serverId << kIconName << kAppName << bodyOf(entry) << actions()
         << hints << kNeverExpires;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, todoId](QDBusPendingCallWatcher* answered) { sent(todoId, answered); });
}

void DesktopNotifier::sent(qint64 todoId, QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    Entry& entry = m_entries[todoId];
    entry.sending = false;
    if (reply.isError()) {
        entry.open = false;
        entry.sendAgain = false;
        entry.closeWhenSent = false;
        warnOnce(reply.error().message());
        return;
    }
    const uint serverId = reply.value();
    if (entry.serverId != 0 && entry.serverId != serverId)
        m_todoOfNotification.remove(entry.serverId);
    entry.serverId = serverId;
    m_todoOfNotification.insert(serverId, todoId);
    if (entry.closeWhenSent) {
        entry.closeWhenSent = false;
        sendClose(serverId);
    } else if (entry.sendAgain) {
        entry.sendAgain = false;
        send(todoId);
    }
}

void DesktopNotifier::sendClose(uint serverId)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                             QStringLiteral("CloseNotification"))
                              << serverId;
    // A notification that is gone already answers with an error: nothing to do.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

void DesktopNotifier::onActionInvoked(uint notificationId, const QString& action)
{
    // Every program's notifications are announced on the bus: only ours count.
    const auto todo = m_todoOfNotification.constFind(notificationId);
    if (todo == m_todoOfNotification.cend() || !isShowing(*todo))
        return;
    if (action == kDoneAction)
        completeFromNotification(*todo);
    else if (action == kOpenAction || action == QStringLiteral("default"))
        emit openRequested(*todo);
}

void DesktopNotifier::onNotificationClosed(uint notificationId, uint reason)
{
    // Closed at our own request (3): a replacement under the same id may
    // already show, and this late notice must not count it closed.
    constexpr uint kClosedByCall = 3;
    if (reason == kClosedByCall)
        return;
    // Dismissed or expired: the window still waits for its answer.
    const auto todo = m_todoOfNotification.constFind(notificationId);
    if (todo != m_todoOfNotification.cend()) {
        Entry& entry = m_entries[*todo];
        if (!entry.sending)
            entry.open = false;
    }
}

void DesktopNotifier::completeFromNotification(qint64 todoId)
{
    // While the settings dialog's transaction is open the answer waits for it,
    // so that a roll-back there cannot take it back.
    QPointer<DesktopNotifier> self(this);
    m_dm.writers.run([self, todoId] {
        if (!self || !self->isShowing(todoId))
            return; // answered in its window meanwhile
        self->m_entries[todoId].open = false;
        qint64 newId = -1;
        try {
            newId = AnswerAlertDone(self->m_dm, todoId);
        } catch (const ZirpaError& error) {
            ShowErrorBox(error.message());
            return;
        }
        emit self->alertCompleted(todoId, newId);
    });
}

void DesktopNotifier::warnOnce(const QString& reason)
{
    if (m_warned)
        return;
    m_warned = true;
    qWarning("Zirpa: no desktop notifications (%s); alerts show in their windows only.",
             qPrintable(reason));
}
