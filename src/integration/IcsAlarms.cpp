/*
 * Reads the alarms of one iCalendar to-do entry into the single first alert a to-do record keeps.
 * ReadIcsAlarms first checks whether the alarms are exactly what the export writes for the
 * record's own alert text; if they are, it returns that alert untouched. Otherwise AlarmReader
 * turns each alarm into the moment it rings and maps that moment onto the alert fields the to-do's
 * kind allows. It keeps the earliest one and adds a note for each alarm it drops.
 */
#include "integration/IcsAlarms.h"

#include "integration/IcsTimeZones.h"
#include "integration/IcsValues.h"
#include "model/TodoKind.h"
#include "model/TodoRecord.h"

#include <libical/ical.h>

#include <cmath>
#include <cstdlib>

namespace {

// An alarm further from its to-do than this is no first alert of it.
constexpr int kMaxAlarmLeadDays = 366;

bool relatedToEnd(icalproperty* trigger)
{
    icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
    // Without a RELATED parameter the trigger counts from the start, as in iCalendar.
    return related && icalparameter_get_related(related) == ICAL_RELATED_END;
}

bool repeats(icalcomponent* alarm)
{
    icalproperty* repeat = icalcomponent_get_first_property(alarm, ICAL_REPEAT_PROPERTY);
    return repeat && icalproperty_get_repeat(repeat) > 0;
}

// Whether the alarm is exactly the one the export writes for the trigger.
bool isAlarmAt(icalcomponent* alarm, const ics::AlarmTrigger& expected)
{
    icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger || repeats(alarm))
        return false;
    const icaltriggertype t = icalproperty_get_trigger(trigger);
    // An absolute trigger or a repeating alarm never matches the expected one.
    return icaltime_is_null_time(t.time) && relatedToEnd(trigger) == expected.relatedToEnd &&
           IcsSeconds(t.duration) == expected.seconds;
}

class AlarmReader
{
public:
    AlarmReader(const TodoRecord& todo, const IcsEntryMoments& moments, IcsTimeZones& zones,
                QVector<IcsNote>& notes)
        : m_todo(todo), m_moments(moments), m_zones(zones), m_notes(notes)
    {
    }

    // Zirpa keeps one first alert: the earliest alarm it can say.
    ics::AlertFields read(const QVector<icalcomponent*>& alarms)
    {
        std::optional<Found> first;
        QVector<DateTimeValue> later;
        for (icalcomponent* alarm : alarms) {
            const std::optional<DateTimeValue> at = momentOf(alarm);
            const std::optional<ics::AlertFields> fields = at ? alertAt(*at) : std::nullopt;
            // An alarm with no usable moment, or one the to-do's kind cannot hold, is noted with
            // its moment (or "?") and skipped.
            if (!fields) {
                AddIcsNote(m_notes, {IcsNoteKind::AlarmNotKept,
                                     {at ? IcsMomentText(*at) : QStringLiteral("?")}});
                continue;
            }
            // On a tie the alarm seen first is kept. Alarms at 10:00, 09:00 and 09:00 keep the
            // second one and note 10:00 and the third as later alarms.
            if (first && first->at <= *at) {
                later << *at;
                continue;
            }
            if (first)
                later << first->at;
            first = Found{*at, *fields, alarm};
        }
        if (!first)
            return ics::NoAlert();
        // Only the kept alarm is checked for REPEAT.
        if (repeats(first->alarm))
            AddIcsNote(m_notes, {IcsNoteKind::AlarmRepeatNotKept, {}});
        for (const DateTimeValue at : std::as_const(later))
            AddIcsNote(m_notes, {IcsNoteKind::LaterAlarmNotKept, {IcsMomentText(at)}});
        return first->fields;
    }

private:
    struct Found
    {
        DateTimeValue at = 0;
        ics::AlertFields fields;
        icalcomponent* alarm = nullptr;
    };

    // The moment an alarm rings for the entry's occurrence in the file.
    std::optional<DateTimeValue> momentOf(icalcomponent* alarm)
    {
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            return std::nullopt;
        const icaltriggertype t = icalproperty_get_trigger(trigger);
        // An absolute trigger is converted to local time through its TZID parameter.
        if (!icaltime_is_null_time(t.time)) {
            const IcsTimeZones::Local local =
                m_zones.toLocal(t.time, icalproperty_get_parameter_as_string(trigger, "TZID"));
            return local.moment;
        }
        const auto& [start, end] = m_moments;
        // A relative trigger counts from the end when related to it, otherwise from the start.
        // When that moment is missing, it falls back to the other one.
        const auto base = relatedToEnd(trigger) ? (end ? end : start) : (start ? start : end);
        if (!base)
            return std::nullopt;
        const qint64 seconds = IcsSeconds(t.duration);
        // An offset of more than 367 days either way is refused. -900 seconds moves the base back
        // 0.0104 of a day, which is 15 minutes.
        if (std::abs(seconds) > qint64(kMaxAlarmLeadDays + 1) * 86400)
            return std::nullopt;
        const DateTimeValue at = IcsToSecond(*base + double(seconds) / 86400.0);
        return dtv::isSane(at) ? std::optional(at) : std::nullopt;
    }

    // The first alert that rings at the moment, for the to-do as Zirpa keeps it.
    std::optional<ics::AlertFields> alertAt(DateTimeValue at) const
    {
        const TodoRecord& r = m_todo;
        const DateTimeValue day = dtv::datePart(at);
        const DateTimeValue time = at - day;
        switch (TodoKind(r.kindValue())) {
        case TodoKind::AtMoment: {
            const DateTimeValue start = dtv::datePart(*r.datum_tol) + *r.ido_tol;
            // The lead is the rounded number of minutes from the alarm to the start, so an alarm
            // at 13:45 for 14:00 gives 15. It is kept for 0 up to 366 days' worth of minutes.
            const qint64 lead = std::llround((start - at) * 1440.0);
            if (lead >= 0 && lead <= qint64(kMaxAlarmLeadDays) * 1440)
                return ics::AlertFields{1, int(lead), 1, std::nullopt};
            if (day == dtv::datePart(start))
                return ics::AlertFields{2, std::nullopt, 1, time};
            return std::nullopt;
        }
        case TodoKind::OnDay:
        case TodoKind::FromDay:
        case TodoKind::UntilDeadline:
        case TodoKind::Interval: {
            const bool deadlineDay =
                r.tip == TodoKind::UntilDeadline || r.tip == TodoKind::Interval;
            // Deadline kinds count days back from datum_ig, and the others from datum_tol. The
            // date is dereferenced, so it must be set for the kind.
            const auto reference = deadlineDay ? r.datum_ig : r.datum_tol;
            const int daysBefore = int(dtv::datePart(*reference) - day);
            if (daysBefore == 0)
                return ics::AlertFields{2, std::nullopt, 1, time};
            // A reference date on the 10th and an alarm on the 7th at 08:00 give 3 days before, at
            // 08:00. Alarms after the reference day are refused.
            if (daysBefore > 0 && daysBefore <= kMaxAlarmLeadDays)
                return ics::AlertFields{3, std::nullopt, daysBefore, time};
            return std::nullopt;
        }
        // Anytime to-dos take no alert from an alarm, so each of their alarms is noted as not
        // kept.
        case TodoKind::Anytime:
            break;
        }
        return std::nullopt;
    }

    const TodoRecord& m_todo;
    const IcsEntryMoments& m_moments;
    IcsTimeZones& m_zones;
    QVector<IcsNote>& m_notes;
};

} // namespace

ics::AlertFields ReadIcsAlarms(icalcomponent* entry, const TodoRecord& todo,
                               const IcsEntryMoments& moments, const QString& ownAlert,
                               IcsTimeZones& zones, QVector<IcsNote>& notes)
{
    QVector<icalcomponent*> alarms;
    for (icalcomponent* a = icalcomponent_get_first_component(entry, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(entry, ICAL_VALARM_COMPONENT))
        alarms << a;
    if (const auto own = ics::AlertFromText(ownAlert)) {
        TodoRecord written = todo;
        ics::SetAlertFields(written, *own);
        const std::optional<ics::AlarmTrigger> expected = ics::TriggerOfAlert(written);
        // With an expected trigger, exactly one matching alarm is required; without one, there
        // must be no alarm at all. An entry written by the export and left unchanged thus returns
        // its own alert, with no notes.
        if (expected ? alarms.size() == 1 && isAlarmAt(alarms[0], *expected) : alarms.isEmpty())
            return *own;
    }
    return AlarmReader(todo, moments, zones, notes).read(alarms);
}
