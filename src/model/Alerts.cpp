#include "model/Alerts.h"

#include "common/Clock.h"
#include "common/ZonedTime.h"

#include "common/FieldValues.h"
#include "common/ZirpaError.h"
#include "model/TodoKind.h"
#include "storage/Query.h"
#include "storage/ScopedOpen.h"
#include "storage/TDM.h"

namespace {

// Only a pending alert_next within the calendar is an alert: a value a damaged
// diary holds beyond it (an infinity, a far year, text) is passed by. The bounds
// are range conditions on alert_next, so both queries still read idxAlertPending.
const QString kPendingAlert = QStringLiteral(
    "(elintezve IS NULL) AND (alert_next IS NOT NULL) AND (alert_next >= :first) AND "
    "(alert_next < :past)");

// Needed after every setSql that uses kPendingAlert, since that condition names both :first and
// :past.
void bindCalendar(Query& query)
{
    query.setParam(QStringLiteral("first"), dtv::kFirstDay);
    query.setParam(QStringLiteral("past"), dtv::kPastLastDay);
}

// A missing value passes; only a present value outside the calendar makes the row count as
// damaged.
bool isMissingOrSane(const std::optional<DateTimeValue>& value)
{
    return !value || dtv::isSane(*value);
}

} // namespace

std::optional<DateTimeValue>
ComputeAlertNext(int tip, std::optional<DateTimeValue> datumTol,
                 std::optional<DateTimeValue> idoTol, std::optional<DateTimeValue> datumIg,
                 std::optional<int> alertTip, std::optional<int> alertElotte,
                 std::optional<int> alertNappalelotte, std::optional<DateTimeValue> alertIdo)
{
    // A row with a moment outside the calendar is damaged: it gets no alert.
    if (!isMissingOrSane(datumTol) || !isMissingOrSane(idoTol) || !isMissingOrSane(datumIg) ||
        !isMissingOrSane(alertIdo))
        return std::nullopt;
    // Inputs inside the calendar can still give an alert outside it, for example a long lead
    // before the first calendar day.
    const auto inCalendar = [](DateTimeValue moment) {
        return dtv::isSane(moment) ? std::optional(moment) : std::nullopt;
    };
    // A missing alert_tip reads as 0 (None), which falls to default and gives no alert.
    switch (AlertKind(alertTip.value_or(0))) {
    case AlertKind::MinutesBefore:
        if (!datumTol || !idoTol || !alertElotte)
            return std::nullopt;
        // The lead is real time before the moment, across a clock change too.
        return inCalendar(LocalBeforeElapsed(dtv::datePart(*datumTol) + dtv::timePart(*idoTol),
                                             qint64(*alertElotte) * 60));
    case AlertKind::OnTheDay:
    case AlertKind::DaysBefore: {
        // The reference day is the start day for kinds 0, 1 and 3 and the deadline for kinds 2 and
        // 4; any other kind has none, so it gets no alert.
        std::optional<DateTimeValue> base;
        if (tip == int(TodoKind::AtMoment) || tip == int(TodoKind::OnDay) ||
            tip == int(TodoKind::FromDay))
            base = datumTol;
        else if (tip == int(TodoKind::UntilDeadline) || tip == int(TodoKind::Interval))
            base = datumIg;
        if (!base || !alertIdo)
            return std::nullopt;
        // Counted as a double: negating the smallest int would overflow.
        double daysBefore = 0;
        if (AlertKind(*alertTip) == AlertKind::DaysBefore) {
            if (!alertNappalelotte)
                return std::nullopt;
            daysBefore = *alertNappalelotte;
        }
        // Example: reference day D, alert_nappalelotte 3, alert_ido 08:30 gives D minus 3 days at
        // 08:30; OnTheDay keeps daysBefore at 0, giving D at 08:30.
        return inCalendar(dtv::datePart(*base) - daysBefore + dtv::timePart(*alertIdo));
    }
    default:
        return std::nullopt;
    }
}

DateTimeValue ReadNextAlertMoment(TDM& dm)
{
    try {
        dm.Qnextalert.setSql(QStringLiteral("SELECT MIN(alert_next) AS m FROM todo WHERE ") +
                             kPendingAlert);
        bindCalendar(dm.Qnextalert);
        dm.Qnextalert.open();
        const QVariant m = dm.Qnextalert.value(QStringLiteral("m"));
        dm.Qnextalert.close();
        // A NULL minimum, when no row is pending, comes back as 0.
        return OptionalMoment(m).value_or(0.0);
    } catch (const ZirpaError&) {
        dm.Qnextalert.close();
        return 0.0;
    }
}

// The moments are read once here, so condition() and bind() agree on how many :aheadN parameters
// there are.
SecondPassFilter::SecondPassFilter() : m_ahead(SecondPassMomentsAhead(NowZoned())) {}

QString SecondPassFilter::condition() const
{
    // With no moments there is no extra condition, so the earliest pending alert is taken even
    // when it is not due yet.
    if (m_ahead.isEmpty())
        return {};
    QStringList names;
    for (int i = 0; i < m_ahead.size(); ++i)
        names << QStringLiteral(":ahead%1").arg(i);
    // With the earliest alert held back, the next one may not be due yet.
    return QStringLiteral(" AND (alert_next <= :alertnow) AND alert_next NOT IN (%1)")
        .arg(names.join(QStringLiteral(", ")));
}

void SecondPassFilter::bind(Query& query) const
{
    if (m_ahead.isEmpty())
        return;
    query.setParam(QStringLiteral("alertnow"), AlertNow());
    for (int i = 0; i < m_ahead.size(); ++i)
        query.setParam(QStringLiteral("ahead%1").arg(i), m_ahead.at(i));
}

DueTodo FindDueTodo(TDM& dm)
{
    DueTodo due;
    const SecondPassFilter secondPass;
    dm.Q1.setSql(QStringLiteral("SELECT id, run FROM todo WHERE ") + kPendingAlert +
                 secondPass.condition() + QStringLiteral(" ORDER BY alert_next LIMIT 1"));
    bindCalendar(dm.Q1);
    secondPass.bind(dm.Q1);
    dm.Q1.open();
    // With no row, id stays -1 and run stays empty.
    if (!dm.Q1.eof()) {
        due.id = dm.Q1.value(QStringLiteral("id")).toLongLong();
        due.run = dm.Q1.value(QStringLiteral("run")).toString();
    }
    dm.Q1.close();
    return due;
}

bool SwitchAlertOff(TDM& dm, qint64 id)
{
    TableCursor& t = dm.Ttodo;
    const ScopedOpen open(t);
    // False only when the row is missing; a row without a rule still returns true.
    if (!t.locate(QStringLiteral("id"), id))
        return false;
    // An alert_tip of 0 or below means no rule, so nothing is edited or posted.
    if (t.value(QStringLiteral("alert_tip")).toInt() > 0) {
        t.edit();
        ClearAlertRule(t);
        t.post();
    }
    return true;
}

void ClearAlertRule(TableCursor& todo)
{
    todo.setValue(QStringLiteral("alert_tip"), 0);
    todo.setValue(QStringLiteral("alert_elotte"), QVariant());
    todo.setValue(QStringLiteral("alert_ido"), QVariant());
    todo.setValue(QStringLiteral("alert_next"), QVariant());
    todo.setValue(QStringLiteral("alert_volt"), false);
    // The days-before count goes back to 1, not empty, the same value LogApplicationEvent gives
    // its new rows.
    todo.setValue(QStringLiteral("alert_nappalelotte"), 1);
}
