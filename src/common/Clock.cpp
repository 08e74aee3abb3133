/*
 * Answers every request for the current moment from either the system clock or one process-wide
 * fixed moment. FixedClock objects set that moment; each saves the setting it found and puts it
 * back when destroyed, so nested fixed clocks unwind in reverse order.
 */
#include "common/Clock.h"

#include "common/ZonedTime.h"

namespace {

std::optional<FixedClock::Moment>& fixedMoment()
{
    static std::optional<FixedClock::Moment> moment;
    return moment;
}

FixedClock::Moment momentOfLocal(DateTimeValue local)
{
    return {local, InstantOfLocal(local)};
}

FixedClock::Moment momentOfInstant(const QDateTime& instant)
{
    // The local value is read from the instant turned into local time, so both halves of the
    // moment agree.
    return {dtv::fromDateTime(instant.toLocalTime()), instant};
}

} // namespace

DateTimeValue Now()
{
    if (fixedMoment())
        return fixedMoment()->local;
    return dtv::fromDateTime(QDateTime::currentDateTime());
}

DateTimeValue Today()
{
    return dtv::datePart(Now());
}

QDateTime NowZoned()
{
    if (fixedMoment())
        return fixedMoment()->instant;
    return QDateTime::currentDateTime();
}

DateTimeValue AlertNow()
{
    const QDateTime instant = NowZoned();
    return instant.isValid() ? std::max(Now(), LocalNotGoingBack(instant)) : Now();
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second)
    : FixedClock(dtv::encode(year, month, day, hour, minute, second))
{
}

FixedClock::FixedClock(DateTimeValue moment) : m_previous(fixedMoment())
{
    fixedMoment() = momentOfLocal(moment);
}

FixedClock::FixedClock(const QDateTime& instant) : m_previous(fixedMoment())
{
    fixedMoment() = momentOfInstant(instant);
}

FixedClock::~FixedClock()
{
    fixedMoment() = m_previous;
}

void FixedClock::set(DateTimeValue moment)
{
    fixedMoment() = momentOfLocal(moment);
}

void FixedClock::setInstant(const QDateTime& instant)
{
    fixedMoment() = momentOfInstant(instant);
}

void FixedClock::advanceMinutes(double minutes)
{
    // Needs a fixed moment to be set. Example: 90 minutes adds 0.0625 days to the local value and
    // 5,400,000 ms to the instant.
    Moment& m = *fixedMoment();
    // The local moment moves by the clock's minutes, as the tests count them;
    // the instant by the same real time.
    m.local += minutes / (24.0 * 60.0);
    if (m.instant.isValid())
        m.instant = m.instant.addMSecs(qint64(minutes * 60000.0));
}
