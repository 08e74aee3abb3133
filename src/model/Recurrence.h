#pragma once

#include "common/DateTimeValue.h"

#include <QVector>

#include <array>
#include <optional>

class TableCursor;

// How a to-do of kind 0, 1 or 4 recurs (todo.ism_tip).
enum class RecurrenceKind : int {
    None = 0,
    EveryDay = 1,      // "Minden nap"
    Weekdays = 2,      // "Hét adott napjain"
    Weekly = 3,        // "Hetente"
    EveryTwoWeeks = 4, // "2 hetente"
    Monthly = 5,       // "Havonta"
    Yearly = 6,        // "Évente"
};

// A recurrence rule as stored in the recurrence fields of a row.
struct tism
{
    std::optional<int> ism_tip, ism_ho, ism_ho_ig, ism_nap, ism_nap_ig, ism_hetnap, ism_hetnap_ig;
    std::array<bool, 7> hn{}; // ism_hn1 (Monday) .. ism_hn7 (Sunday)
    bool operator==(const tism&) const = default;
};

// One occurrence: the four date fields, and 1 for the stored row, 2 for a computed one.
struct Ttolig
{
    std::optional<DateTimeValue> datum_tol, ido_tol, datum_ig, ido_ig;
    int state = 2;
};

// How far ahead a next occurrence is searched: every valid rule recurs within
// a year, so ten years always find one, and a rule that never fires still
// ends its search quickly. The horizon ends at 23:59:59 and never after
// 9999-12-31; a value outside the calendar is given back as it is, and no
// walk accepts it.
inline constexpr int kRecurrenceSearchYears = 10;
[[nodiscard]] DateTimeValue RecurrenceHorizon(DateTimeValue from);

// Appends the occurrences of the rule that begin after rangeStart and no later
// than the day of rangeEnd, in order. timeOfDay is the time of a kind 0 to-do,
// 23:59:59 for the other kinds. A rule that does not fit its kind, or whose
// fields are out of range, produces nothing; so does a bound or time outside
// the calendar (dtv::isSane). The walk ends at the horizon of rangeStart
// however far rangeEnd lies, and no occurrence ends after 9999-12-31.
void ComputeOccurrences(QVector<Ttolig>& list, int kind, bool ignoreParity, DateTimeValue timeOfDay,
                        bool firstOnly, DateTimeValue rangeStart, DateTimeValue rangeEnd,
                        const tism& rule);

// The rule stored in the cursor's current row.
[[nodiscard]] tism ReadRule(const TableCursor& todo);

// The stored occurrence of to-do id (unless firstOnly) and the computed ones
// that follow it up to rangeEnd. Nothing when no row has the id. A stored
// date or time that is not a moment in the calendar is listed as missing, and
// such a row has no later occurrences.
void ListOccurrences(TableCursor& todoGen, QVector<Ttolig>& list, qint64 id, bool firstOnly,
                     DateTimeValue rangeEnd);
