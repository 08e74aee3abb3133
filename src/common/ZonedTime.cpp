#include "common/ZonedTime.h"

#include <QMap>
#include <QTimeZone>

#include <limits>
#include <optional>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

DateTimeValue localOf(const QDateTime& instant)
{
    return dtv::fromDateTime(instant.toLocalTime());
}

QDateTime utcAt(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

QDateTime InstantOfLocal(DateTimeValue local)
{
    if (!dtv::isSane(local))
        return {};
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The local date and time read as if they were UTC.
    const QDateTime fields = dtv::toDateTime(local);
    const qint64 naive = QDateTime(fields.date(), fields.time(), Qt::UTC).toMSecsSinceEpoch();
    constexpr qint64 day = kSecondsPerDay * 1000;
    // The offsets a day before and after cover every change near the moment.
    const int before = zone.offsetFromUtc(utcAt(naive - day));
    const int after = zone.offsetFromUtc(utcAt(naive + day));
    std::optional<qint64> first;
    for (const int offset : {before, after}) {
        const qint64 candidate = naive - qint64(offset) * 1000;
        if (zone.offsetFromUtc(utcAt(candidate)) == offset && (!first || candidate < *first))
            first = candidate;
    }
    if (!first) {
        // Skipped by a spring change: the moment the clock jumps over it.
        const QTimeZone::OffsetData change =
            zone.nextTransition(utcAt(naive - qint64(std::max(before, after)) * 1000 - 1000));
        first = change.atUtc.isValid() ? change.atUtc.toMSecsSinceEpoch()
                                       : naive - qint64(before) * 1000;
    }
    return utcAt(*first).toLocalTime();
}

namespace {

// Local moment -> the instant it stands for, for second-pass moments only.
QMap<DateTimeValue, qint64>& secondPassMoments()
{
    static QMap<DateTimeValue, qint64> moments;
    return moments;
}

// The local moment of an instant; remembered when the same clock reading
// also names an earlier instant (a fall-back's repeated hour).
DateTimeValue localRemembered(const QDateTime& instant)
{
    const DateTimeValue local = localOf(instant);
    const QDateTime first = InstantOfLocal(local);
    if (first.isValid() && first < instant)
        secondPassMoments().insert(local, instant.toMSecsSinceEpoch());
    return local;
}

} // namespace

DateTimeValue LocalAfterElapsed(const QDateTime& instant, qint64 seconds)
{
    return localRemembered(instant.addSecs(seconds));
}

QVector<DateTimeValue> SecondPassMomentsAhead(const QDateTime& now)
{
    QMap<DateTimeValue, qint64>& moments = secondPassMoments();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QVector<DateTimeValue> ahead;
    for (auto it = moments.begin(); it != moments.end();) {
        if (it.value() <= nowMs) {
            it = moments.erase(it);
        } else {
            ahead.append(it.key());
            ++it;
        }
    }
    return ahead;
}

DateTimeValue LocalBeforeElapsed(DateTimeValue local, qint64 seconds)
{
    if (seconds == 0)
        return local; // the moment itself, as stored, even one a clock change skips
    const QDateTime instant = InstantOfLocal(local);
    return instant.isValid() ? localRemembered(instant.addSecs(-seconds))
                             : local - double(seconds) / kSecondsPerDay;
}

namespace {

// The last change of offset before an instant, kept while instants stay
// between it and the next change: the list asks for every painted row, the
// time zone's rules need looking at only twice a year.
struct LastChange
{
    QByteArray zone;
    qint64 fromMs = 0;  // the window the answer holds for
    qint64 untilMs = 0;
    bool fallBack = false;      // the clock went back
    qint64 atMs = 0;            // when
    int offsetBefore = 0;       // seconds, before it
};

const LastChange& lastChangeBefore(const QDateTime& instant)
{
    static LastChange cache;
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    const qint64 ms = instant.toMSecsSinceEpoch();
    if (cache.zone == zoneId && ms >= cache.fromMs && ms < cache.untilMs)
        return cache;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QTimeZone::OffsetData last = zone.previousTransition(instant);
    const QTimeZone::OffsetData next = zone.nextTransition(instant);
    cache.zone = zoneId;
    cache.fromMs = last.atUtc.isValid() ? last.atUtc.toMSecsSinceEpoch()
                                        : std::numeric_limits<qint64>::min();
    cache.untilMs = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch()
                                         : std::numeric_limits<qint64>::max();
    cache.fallBack = false;
    if (last.atUtc.isValid()) {
        cache.atMs = last.atUtc.toMSecsSinceEpoch();
        cache.offsetBefore = zone.offsetFromUtc(last.atUtc.addSecs(-1));
        cache.fallBack = cache.offsetBefore > last.offsetFromUtc;
    }
    return cache;
}

} // namespace

DateTimeValue LocalNotGoingBack(const QDateTime& instant)
{
    const DateTimeValue now = localOf(instant);
    const LastChange& last = lastChangeBefore(instant);
    // Only a fall-back within the past hour makes the clock show less than it did.
    if (!last.fallBack || instant.toMSecsSinceEpoch() - last.atMs >= 3600 * 1000)
        return now;
    // The last moment of the old offset, as the clock showed it.
    const DateTimeValue shown = dtv::fromDateTime(
        QDateTime::fromMSecsSinceEpoch(last.atMs - 1, Qt::UTC).toOffsetFromUtc(last.offsetBefore));
    return std::max(now, shown);
}
