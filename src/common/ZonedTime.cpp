#include "common/ZonedTime.h"

#include <QTimeZone>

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

DateTimeValue LocalAfterElapsed(const QDateTime& instant, qint64 seconds)
{
    return localOf(instant.addSecs(seconds));
}

DateTimeValue LocalBeforeElapsed(DateTimeValue local, qint64 seconds)
{
    if (seconds == 0)
        return local; // the moment itself, as stored, even one a clock change skips
    const QDateTime instant = InstantOfLocal(local);
    return instant.isValid() ? localOf(instant.addSecs(-seconds)) : local - double(seconds) / kSecondsPerDay;
}

DateTimeValue LocalNotGoingBack(const QDateTime& instant)
{
    const DateTimeValue now = localOf(instant);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QTimeZone::OffsetData last = zone.previousTransition(instant);
    if (!last.atUtc.isValid() || last.atUtc.secsTo(instant) >= 3600)
        return now;
    const int offsetBefore = zone.offsetFromUtc(last.atUtc.addSecs(-1));
    if (offsetBefore <= last.offsetFromUtc)
        return now; // a spring change only moves the clock on
    // The last moment of the old offset, as the clock showed it.
    const DateTimeValue shown =
        dtv::fromDateTime(last.atUtc.addMSecs(-1).toOffsetFromUtc(offsetBefore));
    return std::max(now, shown);
}
