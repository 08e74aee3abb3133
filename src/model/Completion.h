#pragma once

#include <QtGlobal>

class TDM;

// What completing a to-do did.
struct CompletionResult
{
    qint64 newId = -1;      // the inserted next occurrence, -1 for none
    bool recurring = false; // the to-do has a rule
    // A recurring to-do whose rule has no further occurrence: it is done, and
    // nothing follows it.
    [[nodiscard]] bool noNextOccurrence() const { return recurring && newId < 0; }
};

// Marks the current row of dm.Ttodo done (posted at once) and, for a recurring
// to-do, inserts its next occurrence as a copy with new dates and a new alert.
CompletionResult CompleteTodo(TDM& dm);

// Marks a to-do done, or not done again (removing the pending occurrence its
// completion created). Logged program runs are refused.
struct ToggleResult
{
    enum class Outcome { NoSuchTodo, RefusedLoggedRun, Completed, Undone };
    Outcome outcome = Outcome::NoSuchTodo;
    qint64 resultId = -1; // the row to select: the new occurrence, or the toggled row
    bool noNextOccurrence = false;
};
ToggleResult ToggleTodoDone(TDM& dm, qint64 id);
