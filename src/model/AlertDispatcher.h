#pragma once

#include "common/DateTimeValue.h"

#include <QString>
#include <QVector>

#include <functional>

class TDM;

// Keeps the earliest pending alert moment and, on each tick of the alert
// timer, hands the due to-dos on: a program run is completed and its program
// or file opened, one at a time; an ordinary to-do goes to the alert window,
// or, when several are due at once (after a start, a wake from sleep or a
// clock change) and setting elmaradt_osszesito is on, all of them go to one
// window that lists them. A tick with nothing due reads nothing from the
// database.
class AlertDispatcher
{
public:
    // At most this many to-dos are listed in one window; the rest stay due and
    // come in the next one.
    static constexpr int kMostListed = 100;

    explicit AlertDispatcher(TDM& dm) : m_dm(dm) {}

    // Shows the alert window for a to-do and returns when it is answered.
    std::function<void(qint64 id)> showAlert;
    // Shows the window that lists several due to-dos (earliest first) and
    // returns when it is closed; a to-do left unanswered there stays due.
    std::function<void(const QVector<qint64>& ids)> showMissedAlerts;
    // Closes the alert window without an answer, so that the to-dos that
    // became due while the machine slept can be listed together with its own.
    std::function<void()> withdrawAlert;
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

    // One tick: dispatches at most one due program run, or the due ordinary
    // to-dos. The caller keeps its timer stopped while this runs, so alerts
    // never overlap.
    void Timer1Timer();

    // The machine woke from sleep or the wall clock jumped: the alerts are read
    // again, and an alert window showing one to-do gives way when more are due
    // now, so that the next tick lists them all.
    void noticeClockJump();

private:
    void dispatchProgramRun(qint64 id, const QString& run);
    [[nodiscard]] bool listsTogether() const;
    // The pending ordinary to-dos whose alert has come, earliest first.
    [[nodiscard]] QVector<qint64> dueOrdinaryAlerts(int most) const;
    void showSingle(qint64 id);
    void showListed(const QVector<qint64>& ids);

    TDM& m_dm;
    DateTimeValue m_nextAlertMoment = 0;
    // The alert last handed to the window, so one that is still unanswered
    // (no window yet) is not handed over again every second.
    qint64 m_shownId = -1;
    DateTimeValue m_shownMoment = 0;
    // True while the alert window shows a to-do (showAlert has not returned).
    bool m_showingSingle = false;
};
