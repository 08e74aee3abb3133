#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A moment as the diary stores it: local days since 1899-12-30, the time of day
// as the fraction. This module is the only place that turns it into calendar
// terms; everything else goes through these functions.
using DateTimeValue = double;

namespace dtv {

// The calendar a moment may lie in: 0001-01-01 to 9999-12-31. A stored value
// outside it (or infinite, or not a number) was left by a crash, an old version
// or another program; it is no moment, and nothing counts with it.
inline constexpr DateTimeValue kFirstDay = -693593.0;
inline constexpr DateTimeValue kLastDay = 2958465.0;
// The first value past the calendar: moments are below it.
inline constexpr DateTimeValue kPastLastDay = kLastDay + 1.0;

// 9999-12-31: later than every real date. It stands for "no deadline" and "no
// alert" where moments are ordered, so real dates of any year sort before it.
inline constexpr DateTimeValue kFarFuture = kLastDay;
// 23:59:59, the end time of every whole-day to-do.
inline constexpr DateTimeValue kEndOfDay = 86399.0 / 86400.0;

// True for a finite value within the calendar. The comparisons are false for
// NaN and the infinities, so they need no separate test.
[[nodiscard]] constexpr bool isSane(DateTimeValue value)
{
    return value >= kFirstDay && value < kPastLastDay;
}

[[nodiscard]] QDate epoch();
[[nodiscard]] DateTimeValue fromDate(const QDate& date);
[[nodiscard]] DateTimeValue fromTime(const QTime& time);
[[nodiscard]] DateTimeValue fromDateTime(const QDateTime& moment);
[[nodiscard]] DateTimeValue encode(int year, int month, int day, int hour = 0, int minute = 0,
                                   int second = 0);
[[nodiscard]] DateTimeValue encodeTime(int hour, int minute, int second = 0);

[[nodiscard]] DateTimeValue datePart(DateTimeValue value);
[[nodiscard]] DateTimeValue timePart(DateTimeValue value);
// The time of day rounded to the whole second: a moment that went through a
// day count keeps no rounding dust when its time is stored on its own.
[[nodiscard]] DateTimeValue timeToSecond(DateTimeValue value);

// A value outside the calendar (see isSane) gives an invalid QDate, QTime or
// QDateTime; callers stop there rather than count on from it.
[[nodiscard]] QDate toDate(DateTimeValue value);
[[nodiscard]] QTime toTime(DateTimeValue value);
[[nodiscard]] QDateTime toDateTime(DateTimeValue value);

// 1 = Monday .. 7 = Sunday; 0 outside the calendar.
[[nodiscard]] int dayOfWeek(DateTimeValue value);
// ISO 8601 week number; weekYear receives the year the week belongs to. Both
// are 0 outside the calendar.
[[nodiscard]] int isoWeek(DateTimeValue value, int* weekYear = nullptr);
// 52 or 53: the number of ISO weeks of a calendar year.
[[nodiscard]] int isoWeeksInYear(int year);

} // namespace dtv
