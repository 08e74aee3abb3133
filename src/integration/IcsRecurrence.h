#pragma once

#include "model/Recurrence.h"

#include <QDate>
#include <QString>

#include <optional>

struct TodoRecord;
struct icalrecurrencetype;

// Zirpa's recurrence rules and iCalendar's RRULE, both ways. A written RRULE
// starts at the row's stored occurrence (its DTSTART) and gives the same
// later occurrences as ComputeOccurrences: weeks run Monday to Sunday, every
// second week counts from the stored occurrence's week, and a day of the
// month that a month lacks falls on its last day (BYMONTHDAY=28,..,d with
// BYSETPOS=-1). Zirpa's rules have no end, so no RRULE carries UNTIL or COUNT.

// The RRULE value ("FREQ=...") of a row, or empty: only a pending row of kind
// 0, 1 or 4 whose rule yields occurrences has one; the done rows of a series
// keep their rule only in X-ZIRPA-RULE.
[[nodiscard]] QString RruleOfTodo(const TodoRecord& r);

// Whether a rule read from a file says exactly what the RRULE value does.
[[nodiscard]] bool SameRrule(const icalrecurrencetype& rule, const QString& rrule);

// The Zirpa rule nearest to a file's RRULE for a to-do of the kind whose
// stored occurrence runs from the day `first` to the day `last` (the same day
// but for kind 4). UNTIL and COUNT are left to the caller.
struct RruleMapping
{
    std::optional<tism> rule; // nothing: Zirpa has no such rule
    // The file skips the months (or years) that lack the 29th to 31st, or
    // lets an interval run on into the next month; Zirpa puts the occurrence
    // on, or ends it with, the month's last day.
    bool monthEndDiffers = false;
};
[[nodiscard]] RruleMapping MapRrule(const icalrecurrencetype& rule, int kind, const QDate& first,
                                    const QDate& last);
