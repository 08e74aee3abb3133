#include "model/AlertDispatcher.h"

#include "common/Clock.h"
#include "common/ZirpaError.h"
#include "model/Alerts.h"
#include "model/Completion.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"

void AlertDispatcher::RefreshNextAlert()
{
    m_nextAlertMoment = ReadNextAlertMoment(m_dm);
}

void AlertDispatcher::Timer1Timer()
{
    // AlertNow differs from Now by an hour at most, after a fall-back: an
    // alert further away needs no look at the time zone.
    if (m_nextAlertMoment == 0 || Now() + 1.0 / 24 < m_nextAlertMoment ||
        AlertNow() < m_nextAlertMoment)
        return;
    DueTodo due;
    try {
        due = FindDueTodo(m_dm);
    } catch (const ZirpaError&) {
        return; // tried again at the next tick
    }
    if (due.id < 0)
        return;
    if (!due.run.isEmpty()) {
        dispatchProgramRun(due.id, due.run);
        return;
    }
    if (due.id == m_shownId && m_nextAlertMoment == m_shownMoment)
        return;
    m_shownId = due.id;
    m_shownMoment = m_nextAlertMoment;
    if (showAlert)
        showAlert(due.id);
}

void AlertDispatcher::dispatchProgramRun(qint64 id, const QString& run)
{
    // Completed first, so a program is never started twice for one alert.
    CompletionResult completion;
    bool completed = false;
    try {
        const ScopedOpen open(m_dm.Ttodo);
        if (m_dm.Ttodo.locate(QStringLiteral("id"), id)) {
            completion = CompleteTodo(m_dm);
            completed = true;
        }
    } catch (const ZirpaError&) {
        completed = false;
    }
    RefreshNextAlert();
    if (!completed)
        return;
    if (refreshView)
        refreshView();
    if (completion.noNextOccurrence() && reportNoNextOccurrence)
        reportNoNextOccurrence();
    const bool started = runProgram && runProgram(run);
    if (!started && reportLaunchFailure)
        reportLaunchFailure(run);
}
