#pragma once

#include "common/DateTimeValue.h"

#include <optional>

// How a to-do reads its four date and time fields (todo.tip).
enum class TodoKind : int {
    AtMoment = 0,      // "Konkrét időpontban": one moment
    OnDay = 1,         // "Adott napon": one whole day
    UntilDeadline = 2, // "Határidőig bármikor": any time until the deadline
    FromDay = 3,       // "Dátumtól kezdve bármikor": any time from a day on
    Interval = 4,      // "Dátum intervallumban": within an interval of days
    Anytime = 5,       // "Bármikor": no date at all
};

inline constexpr int kTodoKindCount = 6;

// The date-related fields of one to-do row; a null field is an empty optional.
struct TodoDates
{
    int tip = 0;
    std::optional<DateTimeValue> datumTol;
    std::optional<DateTimeValue> idoTol;
    std::optional<DateTimeValue> datumIg;
    std::optional<DateTimeValue> idoIg;
    std::optional<DateTimeValue> elintezve;
};

[[nodiscard]] inline bool IsPending(const TodoDates& t)
{
    return !t.elintezve.has_value();
}
[[nodiscard]] inline bool IsDone(const TodoDates& t)
{
    return t.elintezve.has_value();
}
// datum_tol + ido_tol, when datum_tol is set.
[[nodiscard]] std::optional<DateTimeValue> StartMoment(const TodoDates& t);
// datum_ig + ido_ig, when datum_ig is set.
[[nodiscard]] std::optional<DateTimeValue> DeadlineMoment(const TodoDates& t);
[[nodiscard]] bool IsOverdue(const TodoDates& t, DateTimeValue now);
[[nodiscard]] bool CanBeDoneOn(const TodoDates& t, DateTimeValue day);
[[nodiscard]] bool MustBeDoneOn(const TodoDates& t, DateTimeValue day);
// Kinds 0, 1 and 4 may recur; the others never do.
[[nodiscard]] bool KindMayRecur(int tip);
