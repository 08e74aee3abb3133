#pragma once

#include "common/DateTimeValue.h"

#include <QString>

#include <functional>

class TDM;

// Keeps the earliest pending alert moment and, on each tick of the alert
// timer, hands the first due to-do on: a program run is completed and its
// program or file opened, any other to-do goes to the alert window. A tick
// with nothing due reads nothing from the database.
class AlertDispatcher
{
public:
    explicit AlertDispatcher(TDM& dm) : m_dm(dm) {}

    // Shows the alert window for a to-do and returns when it is answered.
    std::function<void(qint64 id)> showAlert;
    // Opens a program, file or address; true when the system accepted it.
    std::function<bool(const QString& run)> runProgram;
    // Tells the user that a program or file could not be opened.
    std::function<void(const QString& run)> reportLaunchFailure;
    // Tells the user that a recurring program run has no next occurrence.
    std::function<void()> reportNoNextOccurrence;
    // Refreshes the main window's current view after a completion.
    std::function<void()> refreshView;

    void RefreshNextAlert();
    [[nodiscard]] DateTimeValue nextAlertMoment() const { return m_nextAlertMoment; }

    // One tick: dispatches at most one due to-do. The caller keeps its timer
    // stopped while this runs, so alerts never overlap.
    void Timer1Timer();

private:
    void dispatchProgramRun(qint64 id, const QString& run);

    TDM& m_dm;
    DateTimeValue m_nextAlertMoment = 0;
    // The alert last handed to the window, so one that is still unanswered
    // (no window yet) is not handed over again every second.
    qint64 m_shownId = -1;
    DateTimeValue m_shownMoment = 0;
};
