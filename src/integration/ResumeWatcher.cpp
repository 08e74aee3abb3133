#include "integration/ResumeWatcher.h"

#include "common/Clock.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <memory>

namespace {

ResumeWatcher::MonotonicClock processMonotonicClock()
{
    // QElapsedTimer reads CLOCK_MONOTONIC, which does not count the time the
    // machine sleeps.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}

} // namespace

ResumeWatcher::ResumeWatcher(QObject* parent)
    : ResumeWatcher(processMonotonicClock(), QDBusConnection::systemBus(), parent)
{
}

ResumeWatcher::ResumeWatcher(MonotonicClock monotonic, const QDBusConnection& systemBus,
                             QObject* parent)
    : QObject(parent), m_monotonic(std::move(monotonic))
{
    takeReadings();
    // Without logind (or a system bus) the clocks alone tell.
    if (systemBus.isConnected()) {
        QDBusConnection bus(systemBus);
        bus.connect(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    }
    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ResumeWatcher::checkClocks);
    m_timer.start();
}

void ResumeWatcher::takeReadings()
{
    m_lastWallMs = NowZoned().toMSecsSinceEpoch();
    m_lastMonotonicMs = m_monotonic();
}

void ResumeWatcher::checkClocks()
{
    const qint64 wallBefore = m_lastWallMs;
    const qint64 monotonicBefore = m_lastMonotonicMs;
    takeReadings();
    const qint64 drift = (m_lastWallMs - wallBefore) - (m_lastMonotonicMs - monotonicBefore);
    if (std::llabs(drift) > kToleranceMs)
        emit resumed();
}

void ResumeWatcher::prepareForSleep(bool goingToSleep)
{
    if (goingToSleep)
        return;
    // The clocks start afresh, so the next check does not report the same wake.
    takeReadings();
    emit resumed();
}
