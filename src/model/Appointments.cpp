#include "model/Appointments.h"

#include "common/DateFormat.h"
#include "common/FieldValues.h"
#include "common/TextConstants.h"
#include "model/ListRow.h"
#include "storage/Query.h"
#include "storage/TDM.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Spans are decided in whole seconds, so that 23:30 plus 30 minutes is 00:00
// of the next day exactly and not a hair before it.
qint64 toSeconds(DateTimeValue value)
{
    return std::llround(value * double(kSecondsPerDay));
}

DateTimeValue fromSeconds(qint64 seconds)
{
    return double(seconds) / double(kSecondsPerDay);
}

// The days are counted as whole day numbers (DateTimeValue without fraction).
qint64 dayNumber(DateTimeValue value)
{
    return qint64(std::floor(value));
}

qint64 dayNumber(const QDate& date)
{
    return dtv::epoch().daysTo(date);
}

// The length an appointment is drawn with: a to-do without a length (or with
// a negative one, which no dialog stores) still gets one minute to be seen.
int drawnMinutes(const TodoRecord& todo)
{
    const int stored = todo.duration.value_or(0);
    return stored > 0 ? stored : 1;
}

const DateTimeValue kDefaultCreated = dtv::encode(2000, 1, 1);

// Mirrors the walk start of ComputeOccurrences: its first candidate day.
qint64 firstCandidateDay(DateTimeValue rangeStart, DateTimeValue timeOfDay)
{
    const DateTimeValue day = dtv::datePart(rangeStart);
    return dayNumber(day) + (day + timeOfDay > rangeStart ? 0 : 1);
}

// A rule's walk may begin later by whole fortnights only: the every-second-week
// rule then keeps its parity, and no other rule depends on where it began.
constexpr qint64 kParityPeriodDays = 14;

} // namespace

namespace {

void appendOccurrencesToShow(QVector<Ttolig>& list, const TodoRecord& todo, QDate firstDay,
                             QDate lastDay, bool datesReadable)
{
    Ttolig own;
    own.datum_tol = todo.datum_tol;
    own.ido_tol = todo.ido_tol;
    own.datum_ig = todo.datum_ig;
    own.ido_ig = todo.ido_ig;
    const bool recurring = todo.rule.ism_tip.value_or(0) >= 1 && !todo.elintezve;
    own.state = recurring ? 1 : 0;
    list.push_back(own);
    // The steps of ListOccurrences, on the record already read instead of a
    // second cursor positioned once per recurring to-do.
    if (!recurring || !datesReadable || !todo.datum_ig || !lastDay.isValid() || !firstDay.isValid())
        return;
    const int kind = todo.kindValue();
    const auto todoKind = TodoKind(kind);
    const DateTimeValue rangeStart =
        dtv::datePart(*todo.datum_ig) + dtv::timePart(todo.ido_ig.value_or(0.0)) + 1.0 / 86400.0;
    const DateTimeValue timeOfDay = todoKind != TodoKind::AtMoment
                                        ? dtv::kEndOfDay
                                        : dtv::timePart(todo.ido_tol.value_or(0.0));
    const DateTimeValue lastMoment = dtv::fromDate(lastDay) + dtv::kEndOfDay;
    if (!dtv::isSane(rangeStart))
        return;
    // The search of a series ends at the horizon of its stored occurrence,
    // wherever the walk below begins.
    const DateTimeValue rangeEnd = std::min(lastMoment, RecurrenceHorizon(rangeStart));

    // A series left pending for long would walk day by day from its stored
    // occurrence. The walk starts instead a whole number of fortnights later,
    // still before any occurrence that can reach firstDay: an interval lasts at
    // most a year, and the drawn length adds its own days.
    const qint64 reach =
        (todoKind == TodoKind::Interval ? 367 : 2) + drawnMinutes(todo) / kMinutesPerDay + 1;
    const qint64 candidate = firstCandidateDay(rangeStart, timeOfDay);
    const qint64 skip = (dayNumber(firstDay) - reach - candidate) / kParityPeriodDays;
    DateTimeValue walkStart = rangeStart;
    if (skip > 0) {
        const DateTimeValue later = rangeStart + double(skip * kParityPeriodDays);
        // The start keeps its time of day; should rounding move its first
        // candidate day, the walk keeps its own start.
        if (firstCandidateDay(later, timeOfDay) == candidate + skip * kParityPeriodDays)
            walkStart = later;
    }
    ComputeOccurrences(list, kind, false, timeOfDay, false, walkStart, rangeEnd, todo.rule);
}

} // namespace

QVector<Ttolig> OccurrencesToShow(const TodoRecord& todo, QDate firstDay, QDate lastDay,
                                  bool datesReadable)
{
    QVector<Ttolig> list;
    appendOccurrencesToShow(list, todo, firstDay, lastDay, datesReadable);
    return list;
}

void AppendAppointments(QVector<Appointment>& out, const TodoRecord& todo,
                        const AppointmentCategory& category, const QVector<Ttolig>& occurrences,
                        QDate firstDay, QDate lastDay, const AppointmentOptions& options)
{
    if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay)
        return;
    const int kindValue = todo.kindValue();
    if (kindValue < 0 || kindValue >= kTodoKindCount)
        return;
    const auto kind = TodoKind(kindValue);
    if (kind == TodoKind::Anytime && !options.showAnytime)
        return;
    // Kinds 2 to 5 span days rather than a moment or one day: grey, never editable.
    const bool spansDays = kind >= TodoKind::UntilDeadline;
    const bool done = todo.elintezve.has_value();
    const bool recurs = todo.rule.ism_tip.value_or(0) != int(RecurrenceKind::None);
    const bool recursForward = todo.rule.ism_tip.value_or(0) > int(RecurrenceKind::None);
    const qint64 first = dayNumber(firstDay);
    const qint64 last = dayNumber(lastDay);
    const qint64 rangeStart = first * kSecondsPerDay;
    const qint64 rangeEnd = last * kSecondsPerDay + kSecondsPerDay - 1;
    const qint64 length = qint64(drawnMinutes(todo)) * 60;

    Appointment shape;
    shape.todoId = todo.id;
    shape.keyIsTodoId = !spansDays && !recurs;
    shape.editable = !(spansDays || recursForward);
    shape.description = todo.leiras.value_or(QStringLiteral(" "));
    shape.alarmEnabled =
        todo.alert_tip.value_or(0) > 0 && todo.alert_next.value_or(0.0) > 0 && !done;
    shape.bellShown = shape.alarmEnabled && options.showBells;
    shape.picture = category.picture >= 0 ? category.picture : -1;
    if (todo.prioritas.value_or(3) == 5)
        shape.barColor = kAppointmentRed;
    if (spansDays)
        shape.color = kAppointmentGrey;
    shape.done = done;
    shape.createdAt = todo.letrehozva.value_or(kDefaultCreated);
    shape.doneAt = todo.elintezve.value_or(0.0);
    shape.categoryName = category.name;
    shape.durationMinutes = todo.duration.value_or(0);

    const auto add = [&](const Ttolig& occurrence, qint64 startSeconds) {
        const qint64 endSeconds = startSeconds + length;
        if (endSeconds < rangeStart || startSeconds > rangeEnd)
            return;
        Appointment a = shape;
        a.start = fromSeconds(startSeconds);
        a.end = fromSeconds(endSeconds);
        if (recursForward && !done) {
            a.state = AppointmentState(occurrence.state);
            if (a.state == AppointmentState::Computed)
                a.color = kAppointmentLightGreen;
        }
        out.push_back(std::move(a));
    };
    // One appointment at 00:00 of each day from `from` to `to`, within the range.
    const auto addDays = [&](const Ttolig& occurrence, qint64 from, qint64 to) {
        for (qint64 day = std::max(from, first); day <= std::min(to, last); ++day)
            add(occurrence, day * kSecondsPerDay);
    };

    for (const Ttolig& o : occurrences) {
        switch (kind) {
        case TodoKind::AtMoment:
        case TodoKind::OnDay:
            if (o.datum_tol && o.ido_tol)
                add(o, dayNumber(*o.datum_tol) * kSecondsPerDay +
                           toSeconds(dtv::timePart(*o.ido_tol)));
            break;
        case TodoKind::UntilDeadline:
            if (o.datum_ig)
                addDays(o, dayNumber(shape.createdAt), dayNumber(*o.datum_ig));
            break;
        case TodoKind::FromDay:
            if (o.datum_tol)
                addDays(o, dayNumber(*o.datum_tol), last);
            break;
        case TodoKind::Interval:
            if (o.datum_tol && o.datum_ig)
                addDays(o, dayNumber(*o.datum_tol), dayNumber(*o.datum_ig));
            break;
        case TodoKind::Anytime:
            if (done)
                add(o, toSeconds(*todo.elintezve));
            else
                addDays(o, first, last);
            break;
        }
    }
}

QVector<Appointment> AppointmentsOf(const TodoRecord& todo, const AppointmentCategory& category,
                                    QDate firstDay, QDate lastDay,
                                    const AppointmentOptions& options)
{
    QVector<Appointment> out;
    AppendAppointments(out, todo, category, OccurrencesToShow(todo, firstDay, lastDay), firstDay,
                       lastDay, options);
    return out;
}

namespace {

// True for a stored value that is no moment the diary can count with: the
// code decides on such rows, so the query lets them through.
QString noMoment(const QString& field)
{
    return QStringLiteral("NOT IFNULL(%1 >= :firstMoment AND %1 < :pastMoment, 0)").arg(field);
}

// The drawn end of an item that starts on `field`'s day lies before this,
// whatever its time of day: the day, a day's slack for its time and for the
// rounding of a length that is no whole number, and its length.
QString latestEnd(const QString& field)
{
    return QStringLiteral("%1 + 2 + MAX(IFNULL(duration, 0), 1) / 1440.0").arg(field);
}

// The rows whose appointments can fall into :fromDay .. :nextDay - 1, a few
// more for safety, never fewer: the code above decides on each row exactly.
// One branch per kind, so that a row is tested on its own kind's dates only.
QString rangeCondition()
{
    return QStringLiteral(" AND (CASE tip") +
           // kind 2: from its creation to its deadline; a creation that is no
           // moment counts as 2000-01-01
           QStringLiteral(" WHEN 2 THEN datum_ig >= :fromDay AND (letrehozva < :nextDay OR %1)")
               .arg(noMoment(QStringLiteral("letrehozva"))) +
           QStringLiteral(" WHEN 3 THEN datum_tol < :nextDay") +
           QStringLiteral(" WHEN 4 THEN datum_tol < :nextDay AND datum_ig >= :fromDay") +
           // kind 5: pending on every day, done at its completion
           QStringLiteral(" WHEN 5 THEN %1 OR (elintezve < :nextDay AND %2 >= :fromDay)")
               .arg(noMoment(QStringLiteral("elintezve")), latestEnd(QStringLiteral("elintezve"))) +
           // kinds 0 and 1 and a missing kind: the moment itself; a kind stored
           // as something other than a whole number, or as one too large to
           // read, is decided in the code
           QStringLiteral(" ELSE typeof(tip) NOT IN ('integer', 'null') OR tip NOT BETWEEN "
                          "-2147483648 AND 2147483647 OR (datum_tol < :nextDay AND %1 >= "
                          ":fromDay) END")
               .arg(latestEnd(QStringLiteral("datum_tol"))) +
           // a pending series: its later occurrences begin after its stored one
           QStringLiteral(" OR (elintezve IS NULL AND ism_tip > 0 AND datum_ig < :nextDay))");
}

// Every column of todo but the sound: an appointment never plays it, and a
// recording in each of thousands of rows is not worth reading to drop it.
QString selectedColumns()
{
    static const QString columns = QStringLiteral(
        "todo.id, letrehozva, leiras, elintezve, ugyintezo, tip, datum_tol, ido_tol, datum_ig, "
        "ido_ig, prioritas, todo.kategoria, duration, ism_tip, ism_ho, ism_ho_ig, ism_nap, "
        "ism_nap_ig, ism_hetnap, ism_hetnap_ig, ism_hn1, ism_hn2, ism_hn3, ism_hn4, ism_hn5, "
        "ism_hn6, ism_hn7, alapjan, alert_tip, alert_elotte, alert_nappalelotte, alert_ido, "
        "alert_next, alert_volt, NULL AS hang, run, uid, ablakid");
    return columns;
}

} // namespace

AppointmentsStatement BuildAppointmentsStatement(QDate firstDay, QDate lastDay,
                                                 const AppointmentOptions& options)
{
    const ListFilter& filter = options.filter;
    QString condition;
    QVariantMap params;
    if (!filter.leiras.isEmpty()) {
        condition += QStringLiteral(" AND UPPER(leiras) LIKE :leiras ESCAPE '\\'");
        params.insert(QStringLiteral("leiras"), LikePattern(filter.leiras));
    }
    if (!filter.ugyintezo.isEmpty()) {
        condition += QStringLiteral(" AND UPPER(ugyintezo) LIKE :ugyintezo ESCAPE '\\'");
        params.insert(QStringLiteral("ugyintezo"), LikePattern(filter.ugyintezo));
    }
    if (!filter.showPending)
        condition += QStringLiteral(" AND elintezve IS NOT NULL");
    if (!filter.showDone)
        condition += QStringLiteral(" AND elintezve IS NULL");
    if (filter.categoryId >= 0) {
        condition += QStringLiteral(" AND todo.kategoria = :kategoria");
        params.insert(QStringLiteral("kategoria"), filter.categoryId);
    }
    // A missing kind reads as kind 0, so only a stored 5 is left out here.
    if (!options.showAnytime)
        condition += QStringLiteral(" AND (tip IS NULL OR tip <> 5)");
    condition += rangeCondition();
    params.insert(QStringLiteral("fromDay"), double(dayNumber(firstDay)));
    params.insert(QStringLiteral("nextDay"), double(dayNumber(lastDay) + 1));
    params.insert(QStringLiteral("firstMoment"), dtv::kFirstDay);
    params.insert(QStringLiteral("pastMoment"), dtv::kPastLastDay);

    return {QStringLiteral("SELECT ") + selectedColumns() +
                QStringLiteral(", kategoria.kep AS kep, kategoria.nev AS kategorianev FROM todo "
                               "LEFT JOIN kategoria ON kategoria.id = todo.kategoria WHERE ") +
                condition.mid(5),
            params};
}

QVector<Appointment> LoadAppointments(TDM& dm, QDate firstDay, QDate lastDay,
                                      const AppointmentOptions& options)
{
    QVector<Appointment> out;
    if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay)
        return out;
    const AppointmentsStatement statement = BuildAppointmentsStatement(firstDay, lastDay, options);
    Query query(dm.DB);
    query.setSql(statement.sql);
    const QVariantMap& params = statement.params;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        query.setParam(it.key(), it.value());

    QVector<Ttolig> occurrences; // one list for every row, not one allocation each
    query.open();
    const TodoRecordReader reader(query);
    const int doneColumn = query.columnIndex(QStringLiteral("elintezve"));
    const int dateColumns[] = {
        query.columnIndex(QStringLiteral("datum_tol")), query.columnIndex(QStringLiteral("ido_tol")),
        query.columnIndex(QStringLiteral("datum_ig")), query.columnIndex(QStringLiteral("ido_ig"))};
    const int pictureColumn = query.columnIndex(QStringLiteral("kep"));
    const int categoryNameColumn = query.columnIndex(QStringLiteral("kategorianev"));
    for (; !query.eof(); query.next()) {
        TodoRecord todo = reader.read();
        // Done means a completion is stored, readable or not; an unreadable
        // one counts as 0.
        if (!todo.elintezve && !query.valueAt(doneColumn).isNull())
            todo.elintezve = 0.0;
        const std::optional<DateTimeValue>* dates[] = {&todo.datum_tol, &todo.ido_tol,
                                                       &todo.datum_ig, &todo.ido_ig};
        bool datesReadable = true;
        for (int i = 0; i < 4; ++i)
            datesReadable =
                datesReadable && (dates[i]->has_value() || query.valueAt(dateColumns[i]).isNull());
        AppointmentCategory category;
        category.picture = IntOr(query.valueAt(pictureColumn), -1);
        category.name = query.valueAt(categoryNameColumn).toString();
        occurrences.clear();
        appendOccurrencesToShow(occurrences, todo, firstDay, lastDay, datesReadable);
        AppendAppointments(out, todo, category, occurrences, firstDay, lastDay, options);
    }
    query.close();
    return out;
}

std::optional<AgendaItem> AgendaItemOn(const Appointment& appointment, QDate day, int id)
{
    if (!day.isValid())
        return std::nullopt;
    const qint64 start = std::llround(appointment.start * kMinutesPerDay);
    const qint64 end = std::max(start, qint64(std::llround(appointment.end * kMinutesPerDay)));
    const qint64 dayStart = dayNumber(day) * kMinutesPerDay;
    const qint64 dayEnd = dayStart + kMinutesPerDay;
    // An appointment reaching exactly to 00:00 of this day ended in the column before.
    const bool touches = start < dayEnd && (end > dayStart || start >= dayStart);
    if (!touches)
        return std::nullopt;
    AgendaItem item;
    item.id = id;
    item.startMinute = int(std::max(start, dayStart) - dayStart);
    item.endMinute = int(std::min(end, dayEnd) - dayStart);
    item.continuesNextDay = end > dayEnd;
    return item;
}

PresetMoment PresetMomentOfCells(QDate firstDay, int firstRow, QDate lastDay, int lastRow,
                                 int granularity)
{
    const AgendaLayout rows(granularity);
    struct Cell
    {
        QDate day;
        int row;
        [[nodiscard]] qint64 startSecond(const AgendaLayout& rows) const
        {
            return dayNumber(day) * kSecondsPerDay + qint64(rows.firstMinuteOfRow(row)) * 60;
        }
    };
    const int lastRowOfDay = rows.rowCount() - 1;
    Cell first{firstDay, std::clamp(firstRow, 0, lastRowOfDay)};
    Cell last{lastDay, std::clamp(lastRow, 0, lastRowOfDay)};
    if (last.startSecond(rows) < first.startSecond(rows))
        std::swap(first, last);
    const qint64 start = first.startSecond(rows);
    qint64 end = last.startSecond(rows) + qint64(rows.granularity()) * 60;
    if (last.row == lastRowOfDay)
        end -= 1; // the day's last slot ends at 23:59:59
    PresetMoment moment;
    moment.start = fromSeconds(start);
    moment.durationMinutes = int(std::llround(double(end - start) / 60.0));
    return moment;
}

std::array<QString, 4> AppointmentDetailTexts(const Appointment& appointment)
{
    return DetailTexts(appointment.createdAt,
                       appointment.doneAt > 0 ? std::optional(appointment.doneAt) : std::nullopt,
                       appointment.categoryName, appointment.durationMinutes);
}

AppointmentTotals TotalsOf(const QVector<Appointment>& appointments)
{
    AppointmentTotals totals;
    totals.count = int(appointments.size());
    for (const Appointment& a : appointments)
        totals.minutes += a.durationMinutes;
    return totals;
}
