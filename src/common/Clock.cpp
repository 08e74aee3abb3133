#include "common/Clock.h"

#include <QDateTime>

namespace {
std::optional<DateTimeValue>& fixedMoment()
{
    static std::optional<DateTimeValue> moment;
    return moment;
}
} // namespace

DateTimeValue Now()
{
    if (fixedMoment())
        return *fixedMoment();
    return dtv::fromDateTime(QDateTime::currentDateTime());
}

DateTimeValue Today()
{
    return dtv::datePart(Now());
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second)
    : FixedClock(dtv::encode(year, month, day, hour, minute, second))
{
}

FixedClock::FixedClock(DateTimeValue moment) : m_previous(fixedMoment())
{
    fixedMoment() = moment;
}

FixedClock::~FixedClock()
{
    fixedMoment() = m_previous;
}

void FixedClock::set(DateTimeValue moment)
{
    fixedMoment() = moment;
}

void FixedClock::advanceMinutes(double minutes)
{
    fixedMoment() = *fixedMoment() + minutes / (24.0 * 60.0);
}
