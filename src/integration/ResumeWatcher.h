#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <functional>

// Notices that the machine woke from sleep, so that the alerts that came due
// meanwhile can be shown together. logind says so over the system bus where
// there is one; in any case the wall clock is compared with the monotonic
// clock, which stands still while the machine sleeps. A wall clock set by hand
// shows the same way, and is handled the same way.
class ResumeWatcher : public QObject
{
    Q_OBJECT

public:
    // Milliseconds of a clock that never jumps and stops during sleep.
    using MonotonicClock = std::function<qint64()>;

    // A jump smaller than this is the clock's own drift or a slow check.
    static constexpr qint64 kToleranceMs = 60 * 1000;
    static constexpr int kCheckIntervalMs = 10 * 1000;

    // The system bus and the process's own monotonic clock.
    explicit ResumeWatcher(QObject* parent = nullptr);
    ResumeWatcher(MonotonicClock monotonic, const QDBusConnection& systemBus,
                  QObject* parent = nullptr);

    // One comparison of the two clocks; the timer runs it every few seconds.
    void checkClocks();

signals:
    void resumed();

private slots:
    void prepareForSleep(bool goingToSleep);

private:
    void takeReadings();

    MonotonicClock m_monotonic;
    QTimer m_timer;
    qint64 m_lastWallMs = 0;
    qint64 m_lastMonotonicMs = 0;
};
