/*
 * Derives a to-do's start and deadline moments from its date and time fields. It answers the
 * day-based questions only for pending to-dos, and names the kinds that may recur.
 */
#include "model/TodoKind.h"

#include <cmath>

std::optional<DateTimeValue> StartMoment(const TodoDates& t)
{
    if (!t.datumTol)
        return std::nullopt;
    // Only the day of datum_tol counts; a missing time reads as midnight (0.0).
    return dtv::datePart(*t.datumTol) + t.idoTol.value_or(0.0);
}

std::optional<DateTimeValue> DeadlineMoment(const TodoDates& t)
{
    if (!t.datumIg)
        return std::nullopt;
    return dtv::datePart(*t.datumIg) + t.idoIg.value_or(0.0);
}

bool IsOverdue(const TodoDates& t, DateTimeValue now)
{
    const auto deadline = DeadlineMoment(t);
    return IsPending(t) && deadline && now > *deadline;
}

bool CanBeDoneOn(const TodoDates& t, DateTimeValue day)
{
    const DateTimeValue d = dtv::datePart(day);
    // A missing bound leaves that side open. Only days are compared, so stored times of day never
    // matter here.
    return IsPending(t) && (!t.datumTol || dtv::datePart(*t.datumTol) <= d) &&
           (!t.datumIg || dtv::datePart(*t.datumIg) >= d);
}

bool MustBeDoneOn(const TodoDates& t, DateTimeValue day)
{
    return IsPending(t) && t.datumIg && dtv::datePart(*t.datumIg) == dtv::datePart(day);
}

bool KindMayRecur(int tip)
{
    return tip == int(TodoKind::AtMoment) || tip == int(TodoKind::OnDay) ||
           tip == int(TodoKind::Interval);
}
