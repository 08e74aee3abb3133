#pragma once

#include "common/DateTimeValue.h"

#include <QString>
#include <QVector>

#include <optional>

class TableCursor;
class Query;
class TDM;

// When the first alert of a to-do comes (todo.alert_tip).
enum class AlertKind : int {
    None = 0,
    MinutesBefore = 1, // alert_elotte minutes before the start moment
    OnTheDay = 2,      // at alert_ido on the reference day
    DaysBefore = 3,    // at alert_ido, alert_nappalelotte days before the reference day
};

// The alert moment of a rule, or nothing: no alert, or a value the rule needs
// is missing (no start moment, no reference day, no lead or time), a moment
// given lies outside the calendar, or the alert itself would. The caller then
// stores no alert.
[[nodiscard]] std::optional<DateTimeValue>
ComputeAlertNext(int tip, std::optional<DateTimeValue> datumTol,
                 std::optional<DateTimeValue> idoTol, std::optional<DateTimeValue> datumIg,
                 std::optional<int> alertTip, std::optional<int> alertElotte,
                 std::optional<int> alertNappalelotte, std::optional<DateTimeValue> alertIdo);

// The earliest alert moment among pending to-dos; 0 when there is none or it
// cannot be read. Here and in FindDueTodo an alert_next outside the calendar
// (dtv::isSane) is no alert.
[[nodiscard]] DateTimeValue ReadNextAlertMoment(TDM& dm);

// The pending to-do whose alert is earliest: its id (-1 when none) and its
// program or file to open (empty for an ordinary to-do).
struct DueTodo
{
    qint64 id = -1;
    QString run;
};
// Alerts at a moment in the second pass of a repeated autumn hour that has
// not come yet are left out (see SecondPassMomentsAhead), and then so is
// every alert that is not due yet.
[[nodiscard]] DueTodo FindDueTodo(TDM& dm);

// The condition that leaves alerts at those moments out, for a query that
// selects pending alerts, and its binding; empty when there are none.
class SecondPassFilter
{
public:
    SecondPassFilter();
    [[nodiscard]] QString condition() const;
    void bind(Query& query) const;
    [[nodiscard]] bool isEmpty() const { return m_ahead.isEmpty(); }

private:
    QVector<DateTimeValue> m_ahead;
};

// Clears the alert rule of a to-do when it has one. False when the row is gone.
bool SwitchAlertOff(TDM& dm, qint64 id);
// Sets the alert fields of the row being edited to "no alert"; the caller posts.
void ClearAlertRule(TableCursor& todo);
