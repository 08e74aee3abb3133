#pragma once

#include "common/DateTimeValue.h"

#include <QString>

// Date, time and duration texts in the current language's formats and words.

// Formats a moment by a pattern: "dddddd" long date, "ddddd" short date,
// "dddd" weekday name, "tt" long time, "t" short time, "yyyy", "mm", "dd";
// every other character is copied.
[[nodiscard]] QString FormatLocalDateTime(const QString& pattern, DateTimeValue value);

// "ma", "tegnap", "holnap", "holnapután", a weekday of this week, "jövő hét"
// and a weekday of next week, or else the short date.
[[nodiscard]] QString RelativeDayText(DateTimeValue date);

// The Sunday of the date's Monday-to-Sunday week, time of day kept.
[[nodiscard]] DateTimeValue EndOfWeek(DateTimeValue date);

// "90 perc", "2,0 óra", "2,0 nap", "2,0 év" with the language's decimal separator.
[[nodiscard]] QString DurationText(int minutes);

// The unit the wizard shows a duration in: 0 minutes, 1 hours, 2 days.
[[nodiscard]] int DurationUnit(int minutes);
