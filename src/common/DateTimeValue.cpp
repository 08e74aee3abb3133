#include "common/DateTimeValue.h"

#include <cmath>

namespace dtv {

namespace {
constexpr qint64 kMsPerDay = 86'400'000;
}

QDate epoch()
{
    return QDate(1899, 12, 30);
}

DateTimeValue fromDate(const QDate& date)
{
    return static_cast<double>(epoch().daysTo(date));
}

DateTimeValue fromTime(const QTime& time)
{
    return static_cast<double>(time.msecsSinceStartOfDay()) / kMsPerDay;
}

DateTimeValue fromDateTime(const QDateTime& moment)
{
    return fromDate(moment.date()) + fromTime(moment.time());
}

DateTimeValue encode(int year, int month, int day, int hour, int minute, int second)
{
    return fromDate(QDate(year, month, day)) + encodeTime(hour, minute, second);
}

DateTimeValue encodeTime(int hour, int minute, int second)
{
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

DateTimeValue datePart(DateTimeValue value)
{
    return std::floor(value);
}

DateTimeValue timePart(DateTimeValue value)
{
    return value - std::floor(value);
}

DateTimeValue timeToSecond(DateTimeValue value)
{
    const double seconds = std::round(timePart(value) * 86400.0);
    return seconds >= 86400.0 ? kEndOfDay : seconds / 86400.0;
}

QDate toDate(DateTimeValue value)
{
    // Outside the calendar there is no date; for an infinity or NaN the cast
    // below would not even be defined.
    if (!isSane(value))
        return {};
    return epoch().addDays(static_cast<qint64>(std::floor(value)));
}

QTime toTime(DateTimeValue value)
{
    if (!isSane(value))
        return {};
    // Round to the millisecond so that 15:00 stored as a double reads back as 15:00:00.000.
    auto ms = static_cast<qint64>(std::llround(timePart(value) * kMsPerDay));
    if (ms >= kMsPerDay)
        ms = kMsPerDay - 1;
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime toDateTime(DateTimeValue value)
{
    if (!isSane(value))
        return {};
    return QDateTime(toDate(value), toTime(value));
}

int dayOfWeek(DateTimeValue value)
{
    return toDate(value).dayOfWeek();
}

int isoWeek(DateTimeValue value, int* weekYear)
{
    const QDate date = toDate(value);
    if (!date.isValid()) {
        if (weekYear)
            *weekYear = 0;
        return 0;
    }
    return date.weekNumber(weekYear);
}

int isoWeeksInYear(int year)
{
    // 28 December always lies in the last ISO week of its year.
    return QDate(year, 12, 28).weekNumber();
}

} // namespace dtv
