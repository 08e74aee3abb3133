#include "model/GridWriteBack.h"

#include "common/Clock.h"
#include "model/Alerts.h"
#include "model/TodoRecord.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"
#include "storage/Transaction.h"

#include <cmath>

namespace {

// DateTimeValue differences are in days, so 1440 turns them into minutes, rounded: 0.0625 days
// gives 90. A negative, zero or NaN span gives 0, and one past the int range is capped.
int minutesBetween(DateTimeValue start, DateTimeValue end)
{
    const double minutes = std::round((end - start) * 1440.0);
    if (!(minutes > 0)) // also NaN
        return 0;
    return minutes > 2147483647.0 ? 2147483647 : int(minutes);
}

template <class T> QVariant orNull(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

qint64 PostAppointment(TDM& dm, const AppointmentPost& a)
{
    Transaction transaction(dm.DB);
    TableCursor& t = dm.Ttodo;
    const ScopedOpen open(t);
    const bool found = a.todoId >= 0 && t.locate(QStringLiteral("id"), a.todoId);
    const TodoRecord stored = found ? ReadTodoRecord(t) : TodoRecord{};
    if (found)
        t.edit();
    else
        t.append();

    const DateTimeValue day = dtv::datePart(a.start);
    const DateTimeValue time = dtv::timeToSecond(a.start);
    t.setValue(QStringLiteral("leiras"), a.description);
    WriteMoment(t, QStringLiteral("datum_tol"), QStringLiteral("ido_tol"), a.start);
    WriteMoment(t, QStringLiteral("datum_ig"), QStringLiteral("ido_ig"), a.start);
    t.setValue(QStringLiteral("duration"), minutesBetween(a.start, a.end));
    t.setValue(QStringLiteral("prioritas"), a.redBar ? 5 : 3);
    t.setValue(QStringLiteral("tip"), int(TodoKind::AtMoment));
    // A categoryData of 0 or below leaves the row's category as it was.
    if (a.categoryData > 0)
        t.setValue(QStringLiteral("kategoria"), a.categoryData);
    if (!found)
        t.setValue(QStringLiteral("letrehozva"), Now());

    const int alertTip = stored.alert_tip.value_or(0);
    // A done appointment leaves the alert fields untouched, and so does one whose alert has
    // already come (alert_volt true). Only a rule that exists, alert_tip above 0, is cleared when
    // the grid switches the alert off.
    if (a.alarmEnabled && !a.done && !stored.alert_volt.value_or(false)) {
        const std::optional<DateTimeValue> next =
            ComputeAlertNext(int(TodoKind::AtMoment), day, time, day, stored.alert_tip,
                             stored.alert_elotte, stored.alert_nappalelotte, stored.alert_ido);
        t.setValue(QStringLiteral("alert_next"), orNull(next));
    } else if (!a.alarmEnabled && !a.done && alertTip > 0) {
        ClearAlertRule(t);
    }
    t.post();
    const qint64 id = found ? a.todoId : t.lastInsertId();
    transaction.commit();
    return id;
}

AlertPresetOutcome SetAlertPreset(TDM& dm, qint64 id, const AlertPreset& preset)
{
    TableCursor& t = dm.Ttodo;
    const ScopedOpen open(t);
    if (id < 0 || !t.locate(QStringLiteral("id"), id))
        return AlertPresetOutcome::NoSuchTodo;
    const TodoRecord todo = ReadTodoRecord(t);
    const std::optional<DateTimeValue> next =
        ComputeAlertNext(todo.kindValue(), todo.datum_tol, todo.ido_tol, todo.datum_ig,
                         preset.kind, preset.minutesBefore, preset.daysBefore, preset.timeOfDay);
    // Checked before edit, so a preset with no moment leaves the row as it was.
    if (!next)
        return AlertPresetOutcome::NoMoment;
    t.edit();
    t.setValue(QStringLiteral("alert_tip"), preset.kind);
    t.setValue(QStringLiteral("alert_elotte"), orNull(preset.minutesBefore));
    t.setValue(QStringLiteral("alert_nappalelotte"), preset.daysBefore);
    t.setValue(QStringLiteral("alert_ido"), orNull(preset.timeOfDay));
    // False makes the new alert pending even when an earlier one has already come.
    t.setValue(QStringLiteral("alert_volt"), false);
    t.setValue(QStringLiteral("alert_next"), *next);
    t.post();
    return AlertPresetOutcome::Stored;
}
