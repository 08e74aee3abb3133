#include "model/AlertDispatcher.h"

#include "common/Clock.h"
#include "common/ZirpaError.h"
#include "model/Alerts.h"
#include "model/Completion.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

namespace {

// Clears a flag when a scope ends, however it ends.
class FlagUp
{
public:
    explicit FlagUp(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagUp() { m_flag = false; }
    FlagUp(const FlagUp&) = delete;
    FlagUp& operator=(const FlagUp&) = delete;

private:
    bool& m_flag;
};

} // namespace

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
    if (listsTogether()) {
        QVector<qint64> ids;
        try {
            ids = dueOrdinaryAlerts(kMostListed);
        } catch (const ZirpaError&) {
            ids.clear(); // the earliest one still comes on its own
        }
        if (ids.size() > 1) {
            showListed(ids);
            return;
        }
    }
    showSingle(due.id);
}

void AlertDispatcher::noticeClockJump()
{
    RefreshNextAlert();
    // Whatever is due after the jump is handed on again, the one shown included.
    m_shownId = -1;
    if (!m_showingSingle || !withdrawAlert || !listsTogether())
        return;
    try {
        if (dueOrdinaryAlerts(2).size() > 1)
            withdrawAlert();
    } catch (const ZirpaError&) {
        // The window stays; the others follow it one by one.
    }
}

bool AlertDispatcher::listsTogether() const
{
    if (!showMissedAlerts)
        return false;
    try {
        return ReadBool(m_dm, SettingKey::elmaradt_osszesito);
    } catch (const ZirpaError&) {
        return true; // the setting's default
    }
}

QVector<qint64> AlertDispatcher::dueOrdinaryAlerts(int most) const
{
    // The same bounds as FindDueTodo's: a value outside the calendar is no alert.
    Query q(m_dm.DB);
    const SecondPassFilter secondPass;
    q.setSql(QStringLiteral(
        "SELECT id FROM todo WHERE (elintezve IS NULL) AND (alert_next IS NOT NULL) AND "
        "(alert_next >= :first) AND (alert_next <= :now) AND (run IS NULL OR run = '')") +
             secondPass.condition() + QStringLiteral(" ORDER BY alert_next, id LIMIT :most"));
    secondPass.bind(q);
    q.setParam(QStringLiteral("first"), dtv::kFirstDay);
    q.setParam(QStringLiteral("now"), AlertNow());
    q.setParam(QStringLiteral("most"), most);
    q.open();
    QVector<qint64> ids;
    for (; !q.eof(); q.next())
        ids.append(q.value(QStringLiteral("id")).toLongLong());
    q.close();
    return ids;
}

void AlertDispatcher::showSingle(qint64 id)
{
    if (id == m_shownId && m_nextAlertMoment == m_shownMoment)
        return;
    m_shownId = id;
    m_shownMoment = m_nextAlertMoment;
    if (!showAlert)
        return;
    const FlagUp showing(m_showingSingle);
    showAlert(id);
}

void AlertDispatcher::showListed(const QVector<qint64>& ids)
{
    // A to-do left unanswered in the list is due again: nothing is remembered.
    m_shownId = -1;
    showMissedAlerts(ids);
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
