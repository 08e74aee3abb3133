#include "integration/IcsEntryReader.h"

#include "common/Clock.h"
#include "integration/IcsAlarms.h"
#include "integration/IcsFormat.h"
#include "integration/IcsRecurrence.h"
#include "integration/IcsTimeZones.h"
#include "integration/IcsValues.h"
#include "model/TodoKind.h"

#include <libical/ical.h>

#include <QHash>
#include <QStringDecoder>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using Local = IcsTimeZones::Local;

// One second as a DateTimeValue, where a whole day is 1.0. Adding it to a moment makes a search
// start strictly after that moment.
constexpr DateTimeValue kSecond = 1.0 / 86400.0;
// Upper bound for an imported event length: 9999 days in minutes (9999 * 1440 = 14398560).
constexpr int kMaxDurationMinutes = 9999 * 1440;

// libical's reentrant formatter takes a non-const pointer, hence the copy. It returns a heap
// buffer, which the unique_ptr releases with free. A null result becomes an empty text.
QString ruleText(const icalrecurrencetype& rule)
{
    icalrecurrencetype copy = rule;
    const std::unique_ptr<char, decltype(&std::free)> text(icalrecurrencetype_as_string_r(&copy),
                                                           &std::free);
    return IcsShown(QString::fromUtf8(text ? text.get() : ""));
}

// The whole trimmed text must be an integer: " 12 " gives 12, while "", "3a" or a value outside
// int give nullopt.
std::optional<int> integerOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The property pointers that collect() gathers point into m_component, so the reader must not
// outlive the component. read() moves m_entry out, so a reader serves one read() call.
class EntryReader
{
public:
    // Every component that is not a VEVENT is read as a to-do.
    EntryReader(icalcomponent* component, IcsTimeZones& zones)
        : m_component(component), m_zones(zones),
          m_event(icalcomponent_isa(component) == ICAL_VEVENT_COMPONENT)
    {
    }

    IcsEntry read()
    {
        // collect() must come first, because every later step reads only the slots and lists it
        // fills.
        collect();
        readTexts();
        // readDates sets the kind and the start and end moments that readAlarms and readRule rely
        // on.
        readDates();
        readCompletion();
        readPriority();
        readAlarms();
        readRule();
        noteLeftOutFields();
        // text() only sets a flag, so the note appears once however many texts failed to decode.
        if (m_invalidText)
            note(IcsNoteKind::InvalidText);
        return std::move(m_entry);
    }

private:
    TodoRecord& todo() { return m_entry.todo; }

    void note(IcsNoteKind kind, const QStringList& values = {})
    {
        AddIcsNote(m_entry.notes, {kind, values});
    }

    // libical's bytes are decoded as UTF-8. Malformed sequences are replaced by the decoder and
    // remembered in m_invalidText. A null pointer gives an empty string.
    QString text(const char* bytes)
    {
        if (!bytes)
            return {};
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString decoded = decoder(QByteArrayView(bytes));
        m_invalidText = m_invalidText || decoder.hasError();
        return decoded;
    }

    // An absent X- property and one with an empty value both give an empty string.
    QString xValue(const char* name) const { return m_x.value(QByteArray(name)); }

    // The time is converted with the property's TZID parameter. An unrecognised zone name is
    // noted, and the Local from toLocal is returned unchanged.
    Local moment(icalproperty* property, const icaltimetype& time)
    {
        const Local local =
            m_zones.toLocal(time, icalproperty_get_parameter_as_string(property, "TZID"));
        if (!local.unknownZone.isEmpty())
            note(IcsNoteKind::UnknownZone, {IcsShown(local.unknownZone)});
        return local;
    }

    // Walks every property once. For the kFirst kinds the first occurrence wins and later
    // duplicates are ignored. The kAll kinds keep every occurrence in file order, and DESCRIPTION,
    // LOCATION and URL share m_leftOut. X-LIC-ERROR properties, which libical adds for lines it
    // could not parse, each become a LineUnreadable note.
    void collect()
    {
        // Properties of which the first one counts, and those kept in a list.
        struct First
        {
            icalproperty_kind kind;
            // A pointer to a member lets one table fill a different member slot per property kind.
            icalproperty* EntryReader::*slot;
        };
        static constexpr First kFirst[] = {
            {ICAL_DTSTART_PROPERTY, &EntryReader::m_dtstart},
            {ICAL_DTEND_PROPERTY, &EntryReader::m_dtend},
            {ICAL_DUE_PROPERTY, &EntryReader::m_due},
            {ICAL_DURATION_PROPERTY, &EntryReader::m_duration},
            {ICAL_SUMMARY_PROPERTY, &EntryReader::m_summary},
            {ICAL_CONTACT_PROPERTY, &EntryReader::m_contact},
            {ICAL_UID_PROPERTY, &EntryReader::m_uid},
            {ICAL_PRIORITY_PROPERTY, &EntryReader::m_priority},
            {ICAL_STATUS_PROPERTY, &EntryReader::m_status},
            {ICAL_COMPLETED_PROPERTY, &EntryReader::m_completed},
        };
        struct All
        {
            icalproperty_kind kind;
            QVector<icalproperty*> EntryReader::*list;
        };
        static constexpr All kAll[] = {
            {ICAL_RRULE_PROPERTY, &EntryReader::m_rrules},
            {ICAL_EXDATE_PROPERTY, &EntryReader::m_exdates},
            {ICAL_RDATE_PROPERTY, &EntryReader::m_rdates},
            {ICAL_CATEGORIES_PROPERTY, &EntryReader::m_categories},
            {ICAL_XLICERROR_PROPERTY, &EntryReader::m_errors},
            {ICAL_DESCRIPTION_PROPERTY, &EntryReader::m_leftOut},
            {ICAL_LOCATION_PROPERTY, &EntryReader::m_leftOut},
            {ICAL_URL_PROPERTY, &EntryReader::m_leftOut},
        };
        for (icalproperty* p = icalcomponent_get_first_property(m_component, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(m_component, ICAL_ANY_PROPERTY)) {
            const icalproperty_kind kind = icalproperty_isa(p);
            for (const First& first : kFirst) {
                // A slot is filled only while still empty, so the first DTSTART, UID and so on is
                // the one that counts.
                if (first.kind == kind && !(this->*first.slot))
                    this->*first.slot = p;
            }
            for (const All& all : kAll) {
                if (all.kind == kind)
                    (this->*all.list) << p;
            }
            if (kind == ICAL_X_PROPERTY)
                keepX(p);
        }
        for (icalproperty* error : std::as_const(m_errors))
            note(IcsNoteKind::LineUnreadable, {IcsShown(text(icalproperty_get_xlicerror(error)))});
    }

    // X-ZIRPA-* and the other X- properties by name; the first of a name counts.
    void keepX(icalproperty* p)
    {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        // X- names are compared byte for byte, so names differing only in case are kept apart.
        if (name && value && !m_x.contains(QByteArray(name)))
            m_x.insert(QByteArray(name), text(value));
    }

    // --- texts ---

    QString limited(QString value, int limit, IcsNoteKind shortenedNote)
    {
        // CR and LF become spaces before the length check. A longer value is cut to exactly limit
        // characters, and the note carries the limit.
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        if (value.size() > limit) {
            value.truncate(limit);
            note(shortenedNote, {QString::number(limit)});
        }
        return value;
    }

    void readTexts()
    {
        // A missing SUMMARY or CONTACT gives an empty string, so these fields are always set.
        todo().leiras = limited(m_summary ? text(icalproperty_get_summary(m_summary)) : QString(),
                                ics::kMaxLeiras, IcsNoteKind::SummaryShortened);
        todo().ugyintezo =
            limited(m_contact ? text(icalproperty_get_contact(m_contact)) : QString(),
                    ics::kMaxUgyintezo, IcsNoteKind::ClerkShortened);
        const QString uid = m_uid ? text(icalproperty_get_uid(m_uid)).trimmed() : QString();
        if (uid.size() > ics::kMaxUid)
            note(IcsNoteKind::UidNotKept);
        else if (!uid.isEmpty())
            todo().uid = uid;

        // Category names are trimmed, and blanks and repeats are dropped; the first-seen order is
        // kept.
        QStringList names;
        for (icalproperty* p : std::as_const(m_categories)) {
            const QString name = text(icalproperty_get_categories(p)).trimmed();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        // A name with a comma comes back from libical cut at the comma.
        const QString whole = xValue(ics::kCategoryProperty).trimmed();
        // The own category property holds one whole name. It replaces the list only when its comma
        // pieces equal the names read, in the same order. For example, X value "A, B" splits into
        // ["A","B"]; if CATEGORIES gave A then B, the single name "A, B" is kept.
        QStringList pieces;
        for (const QString& piece : whole.split(u',')) {
            if (!piece.trimmed().isEmpty() && !pieces.contains(piece.trimmed()))
                pieces << piece.trimmed();
        }
        if (!whole.isEmpty() && pieces == names)
            names = QStringList{whole};
        m_entry.categories = names;
        // seriesUid stays empty when the property is absent.
        m_entry.seriesUid = xValue(ics::kSeriesProperty).trimmed();
    }

    // --- kind and dates ---

    void readDates()
    {
        // Without DTSTART the Local is default-constructed, leaving m_start empty.
        const Local start =
            m_dtstart ? moment(m_dtstart, icalproperty_get_dtstart(m_dtstart)) : Local{};
        m_start = start.moment;
        m_startIsDate = start.dateOnly;
        // m_length holds seconds. It is used only when DTEND or DUE is missing, and for an
        // AtMoment length.
        if (m_duration)
            m_length = double(IcsSeconds(icalproperty_get_duration(m_duration)));
        if (m_event)
            readEventEnd();
        else
            readDue();

        // A trusted kind keeps the dates as written. Otherwise the kind is derived from the dates
        // and the component type.
        if (trustKind())
            setDatesAsWritten();
        else if (m_event)
            setEventDates();
        else
            setTodoDates();
        // readDuration must follow, because it depends on the tip set just above.
        readDuration();
    }

    // The moment DURATION after the start; nothing past the calendar.
    std::optional<DateTimeValue> lengthAfter(DateTimeValue start) const
    {
        // Seconds become days by dividing by 86400. For example, start 0.5 (noon) plus PT90M (5400
        // s) gives 0.5625, which is 13:30. A result outside the dtv::isSane range gives nullopt.
        const DateTimeValue end = IcsToSecond(start + *m_length / 86400.0);
        return dtv::isSane(end) ? std::optional(end) : std::nullopt;
    }

    void readEventEnd()
    {
        // Precedence is DTEND first, then start plus DURATION, which takes the start's date-only
        // flag. An all-day start with neither gets the next day as its exclusive end. A timed
        // start with neither leaves m_end empty.
        if (m_dtend) {
            const Local end = moment(m_dtend, icalproperty_get_dtend(m_dtend));
            m_end = end.moment;
            m_endIsDate = end.dateOnly;
        } else if (m_start && m_length) {
            m_end = lengthAfter(*m_start);
            m_endIsDate = m_startIsDate;
        } else if (m_start && m_startIsDate) {
            m_end = *m_start + 1; // an all-day event lasts its day
            m_endIsDate = true;
        }
    }

    void readDue()
    {
        if (m_due) {
            const Local due = moment(m_due, icalproperty_get_due(m_due));
            m_end = due.moment;
            m_endIsDate = due.dateOnly;
            // m_dueWritten is set only when a DUE property yields a moment. An end derived from
            // DURATION does not count, so trustKind rejects the kinds that need a written
            // deadline.
            m_dueWritten = m_end.has_value();
        } else if (m_start && m_length) {
            m_end = lengthAfter(*m_start);
            m_endIsDate = m_startIsDate;
        }
    }

    // Zirpa's kind, when the entry still has the dates its kind writes.
    bool trustKind()
    {
        // The stored kind must be an integer in [0, kTodoKindCount); otherwise nothing is trusted
        // and the kind is derived.
        const std::optional<int> kind = integerOf(xValue(ics::kKindProperty));
        if (!kind || *kind < 0 || *kind >= kTodoKindCount)
            return false;
        const bool start = m_start.has_value();
        const bool due = m_dueWritten;
        // Each case demands the component type, the start and the written due that the export
        // writes for that kind. For example, OnDay needs a VTODO with start and due on the same
        // date, while Interval also allows a later due date. AtMoment needs a VEVENT with a timed
        // start.
        switch (TodoKind(*kind)) {
        case TodoKind::AtMoment:
            m_trustedKind = m_event && start && !m_startIsDate;
            break;
        case TodoKind::OnDay:
            m_trustedKind =
                !m_event && start && due && dtv::datePart(*m_start) == dtv::datePart(*m_end);
            break;
        case TodoKind::Interval:
            m_trustedKind =
                !m_event && start && due && dtv::datePart(*m_start) <= dtv::datePart(*m_end);
            break;
        case TodoKind::UntilDeadline:
            m_trustedKind = !m_event && !start && due;
            break;
        case TodoKind::FromDay:
            m_trustedKind = !m_event && start && !due;
            break;
        case TodoKind::Anytime:
            m_trustedKind = !m_event && !start && !due;
            break;
        }
        if (m_trustedKind)
            todo().tip = TodoKind(*kind);
        return m_trustedKind;
    }

    void setStart(DateTimeValue moment)
    {
        // A moment splits into its date and its time of day to the second.
        todo().datum_tol = dtv::datePart(moment);
        todo().ido_tol = dtv::timeToSecond(moment);
    }

    void setEnd(DateTimeValue moment)
    {
        todo().datum_ig = dtv::datePart(moment);
        todo().ido_ig = dtv::timeToSecond(moment);
    }

    void setWholeDays(DateTimeValue first, DateTimeValue last)
    {
        // Whole-day kinds span 00:00 on the first day to kEndOfDay on the last.
        todo().datum_tol = dtv::datePart(first);
        todo().ido_tol = 0.0;
        todo().datum_ig = dtv::datePart(last);
        todo().ido_ig = dtv::kEndOfDay;
    }

    void setDatesAsWritten()
    {
        const int kind = todo().kindValue();
        // AtMoment takes both its start and end from DTSTART; its length goes separately into
        // duration.
        if (kind == int(TodoKind::AtMoment)) {
            setStart(*m_start);
            setEnd(*m_start);
            return;
        }
        if (ics::KindWritesStart(kind))
            setStart(*m_start);
        if (ics::KindWritesDue(kind))
            setEnd(*m_end);
    }

    void setEventDates()
    {
        // A foreign event with no DTSTART becomes Anytime with a NoDate note.
        if (!m_start) {
            todo().tip = TodoKind::Anytime;
            note(IcsNoteKind::NoDate);
            return;
        }
        if (!m_startIsDate) {
            todo().tip = TodoKind::AtMoment;
            setStart(*m_start);
            setEnd(*m_start);
            return;
        }
        // An all-day event ends before its DTEND day; a timed DTEND counts its own day.
        DateTimeValue last = *m_start;
        // For example, DTSTART on the 10th with a date DTEND on the 12th gives last = 11th, an
        // Interval over the 10th and 11th. A DTEND on the 11th gives OnDay. max lifts an end
        // before the start up to the start.
        if (m_end)
            last = std::max(last, m_endIsDate ? dtv::datePart(*m_end) - 1 : dtv::datePart(*m_end));
        todo().tip = last == *m_start ? TodoKind::OnDay : TodoKind::Interval;
        setWholeDays(*m_start, last);
    }

    void setTodoDates()
    {
        const auto start = m_start;
        const auto due = m_end;
        // A due on or after the start's day makes whole days. A due on an earlier day is read as a
        // bare deadline, and the start is then noted as not kept.
        if (start && due && dtv::datePart(*due) >= dtv::datePart(*start)) {
            const bool oneDay = dtv::datePart(*due) == dtv::datePart(*start);
            todo().tip = oneDay ? TodoKind::OnDay : TodoKind::Interval;
            setWholeDays(*start, *due);
            noteStartTime();
            noteDueTime();
        } else if (due) {
            todo().tip = TodoKind::UntilDeadline;
            todo().datum_ig = dtv::datePart(*due);
            todo().ido_ig = dtv::kEndOfDay;
            noteDueTime();
            if (start)
                note(IcsNoteKind::FieldNotKept, {QStringLiteral("DTSTART"), IcsMomentText(*start)});
        } else if (start) {
            todo().tip = TodoKind::FromDay;
            todo().datum_tol = dtv::datePart(*start);
            todo().ido_tol = 0.0;
            noteStartTime();
        } else {
            todo().tip = TodoKind::Anytime;
        }
    }

    // Whole-day kinds begin at 00:00 and end at 23:59:59; another time is lost.
    void noteStartTime()
    {
        // A date-only start already means 00:00, and a timed start at exactly midnight loses
        // nothing either.
        if (!m_startIsDate && dtv::timeToSecond(*m_start) != 0.0)
            note(IcsNoteKind::TimeNotKept, {IcsMomentText(*m_start)});
    }

    void noteDueTime()
    {
        // Likewise, a due at exactly kEndOfDay or a date-only due loses no time.
        if (!m_endIsDate && dtv::timeToSecond(*m_end) != dtv::kEndOfDay)
            note(IcsNoteKind::TimeNotKept, {IcsMomentText(*m_end)});
    }

    void readDuration()
    {
        const std::optional<int> own = integerOf(xValue(ics::kDurationProperty));
        int minutes = 0;
        // For AtMoment the length comes from DURATION, else from end minus start in days times
        // 86400. It is rounded to minutes and clamped to [0, kMaxDurationMinutes]. For example,
        // 09:00 to 10:30 gives 5400 s, which is 90 minutes, and a negative span gives 0. Without
        // either, and for every other kind, the own duration value is used unchanged, else 0.
        if (todo().tip == TodoKind::AtMoment && (m_length || m_end)) {
            const double seconds = m_length ? *m_length : (*m_end - *m_start) * 86400.0;
            minutes =
                int(std::clamp(std::llround(seconds / 60.0), 0LL, qint64(kMaxDurationMinutes)));
        } else if (own) {
            minutes = *own;
        }
        todo().duration = minutes;
    }

    // --- completion and priority ---

    void readCompletion()
    {
        // An event's completion comes only from the own completed stamp. A to-do's comes from
        // COMPLETED.
        const icalproperty_status status =
            m_status ? icalproperty_get_status(m_status) : ICAL_STATUS_NONE;
        std::optional<DateTimeValue> done;
        if (m_event) {
            done = ics::MomentOfLocalStamp(xValue(ics::kCompletedProperty));
        } else if (m_completed) {
            done = moment(m_completed, icalproperty_get_completed(m_completed)).moment;
        }
        // A COMPLETED property that cannot be converted still marks the to-do done, at Now().
        const bool completed = done || status == ICAL_STATUS_COMPLETED || m_completed;
        if (!completed && status == ICAL_STATUS_CANCELLED)
            note(IcsNoteKind::CancelledAsDone);
        // CANCELLED is also stored as done, with a note only when nothing else said completed.
        // Without a known moment, Now() is the completion time.
        if (completed || status == ICAL_STATUS_CANCELLED)
            todo().elintezve = done.value_or(Now());
    }

    void readPriority()
    {
        const int priority = m_priority ? icalproperty_get_priority(m_priority) : 0;
        const std::optional<int> own = integerOf(xValue(ics::kPriorityProperty));
        // The own value is kept only if it maps to the PRIORITY found in the file, so a later
        // change made elsewhere wins. Otherwise the value is converted from PRIORITY, which is 0
        // when absent.
        todo().prioritas = own && ics::IcalPriorityOf(own) == priority
                               ? *own
                               : ics::PrioritasOfIcalPriority(priority);
    }

    // --- alarms ---

    void readAlarms()
    {
        // The alarm reader gets the record with its kind and dates already set, the local start
        // and end, and the own alert text.
        ics::SetAlertFields(todo(),
                            ReadIcsAlarms(m_component, todo(), {m_start, m_end},
                                          xValue(ics::kAlertProperty), m_zones, m_entry.notes));
    }

    // --- recurrence ---

    static tism oneOff()
    {
        tism rule;
        rule.ism_tip = int(RecurrenceKind::None);
        return rule;
    }

    DateTimeValue timeOfDay() const
    {
        const TodoRecord& r = m_entry.todo;
        // AtMoment occurrences fall at the start's time of day; all other kinds fall at kEndOfDay.
        return r.tip == TodoKind::AtMoment ? dtv::timePart(r.ido_tol.value_or(0.0))
                                           : dtv::kEndOfDay;
    }

    // The occurrences after the stored one, as Zirpa's series computes them.
    QVector<Ttolig> occurrencesAfter(DateTimeValue from, DateTimeValue rangeEnd,
                                     bool firstOnly) const
    {
        QVector<Ttolig> list;
        ComputeOccurrences(list, m_entry.todo.kindValue(), false, timeOfDay(), firstOnly, from,
                           rangeEnd, m_entry.todo.rule);
        return list;
    }

    DateTimeValue afterStored() const
    {
        const TodoRecord& r = m_entry.todo;
        // This is one second past the stored occurrence's end, so a search after it excludes that
        // occurrence. datum_ig must be set when this is called.
        return dtv::datePart(*r.datum_ig) + dtv::timePart(r.ido_ig.value_or(0.0)) + kSecond;
    }

    void readRule()
    {
        // The entry starts as one-off, so every early return leaves a non-repeating record.
        todo().rule = oneOff();
        if (const auto own = ics::RuleFromText(xValue(ics::kRuleProperty))) {
            // A copy lets the check run without touching the record until it passes.
            TodoRecord written = todo();
            written.rule = *own;
            const QString expected = RruleOfTodo(written);
            // The own rule counts only if the RRULE it would export equals the file's single
            // RRULE, or if both are absent.
            const bool same = m_rrules.isEmpty()
                                  ? expected.isEmpty()
                                  : m_rrules.size() == 1 &&
                                        SameRrule(icalproperty_get_rrule(m_rrules[0]), expected);
            if (same) {
                todo().rule = *own;
                noteOccurrenceLists();
                return;
            }
        }
        if (m_rrules.isEmpty())
            return;
        for (qsizetype i = 1; i < m_rrules.size(); ++i)
            note(IcsNoteKind::RuleNotKept, {ruleText(icalproperty_get_rrule(m_rrules[i]))});
        const icalrecurrencetype rule = icalproperty_get_rrule(m_rrules[0]);
        const TodoRecord& r = m_entry.todo;
        const int kind = r.kindValue();
        // first and last are the stored occurrence's days. Only Interval uses datum_ig as the last
        // day; a missing start date gives a null QDate.
        const QDate first = r.datum_tol ? dtv::toDate(*r.datum_tol) : QDate();
        const QDate last =
            kind == int(TodoKind::Interval) && r.datum_ig ? dtv::toDate(*r.datum_ig) : first;
        const RruleMapping mapping = MapRrule(rule, kind, first, last);
        if (!mapping.rule) {
            note(IcsNoteKind::RuleNotKept, {ruleText(rule)});
            return;
        }
        todo().rule = *mapping.rule;
        // One occurrence after the stored one is enough here, hence firstOnly.
        if (occurrencesAfter(afterStored(), RecurrenceHorizon(afterStored()), true).isEmpty()) {
            todo().rule = oneOff(); // nothing follows the stored occurrence
            return;
        }
        keepSeries(rule, mapping);
    }

    // The series' end, which Zirpa cannot keep; and for another program's
    // event, its current occurrence instead of one long past.
    void keepSeries(const icalrecurrencetype& rule, const RruleMapping& mapping)
    {
        std::optional<DateTimeValue> lastDay;
        if (!icaltime_is_null_time(rule.until)) {
            // UNTIL is converted without a TZID. If no occurrence falls between the stored one and
            // UNTIL, the entry stays one-off.
            const std::optional<DateTimeValue> until = m_zones.toLocal(rule.until, nullptr).moment;
            if (until && occurrencesAfter(afterStored(), *until, true).isEmpty()) {
                todo().rule = oneOff();
                return;
            }
            if (until)
                lastDay = dtv::datePart(*until);
        } else if (rule.count > 0) {
            // COUNT=1 covers only the stored occurrence.
            if (rule.count == 1) {
                todo().rule = oneOff();
                return;
            }
            // COUNT includes the stored occurrence, so the last one is the (count-1)th later
            // occurrence, at index count-2. For example, COUNT=4 gives later[2]. If the horizon
            // yields fewer, the count is noted as lost and the series stays open.
            const QVector<Ttolig> later =
                occurrencesAfter(afterStored(), RecurrenceHorizon(afterStored()), false);
            if (later.size() >= rule.count - 1)
                lastDay = *later[rule.count - 2].datum_tol;
            else
                note(IcsNoteKind::CountNotKept, {QString::number(rule.count)});
        }
        const std::optional<Ttolig> current =
            m_event && !m_trustedKind ? currentOccurrence() : std::nullopt;
        // A series that ended before today, or before the current occurrence, becomes one-off with
        // a SeriesEnded note.
        if (lastDay && (*lastDay < Today() || (current && *current->datum_tol > *lastDay))) {
            todo().rule = oneOff();
            note(IcsNoteKind::SeriesEnded, {IcsDateText(*lastDay)});
            return;
        }
        if (mapping.monthEndDiffers)
            note(IcsNoteKind::RuleMonthEnd);
        if (lastDay)
            note(IcsNoteKind::UntilNotKept, {IcsDateText(*lastDay)});
        if (current) {
            note(IcsNoteKind::PastOccurrencesLeftOut,
                 {IcsDateText(*todo().datum_tol), IcsDateText(*current->datum_tol)});
            // The record moves to the current occurrence; the note gives the old and the new start
            // date.
            todo().datum_tol = current->datum_tol;
            todo().ido_tol = current->ido_tol;
            todo().datum_ig = current->datum_ig;
            todo().ido_ig = current->ido_ig;
        }
        noteOccurrenceLists();
    }

    // The first occurrence that has not ended before today, when the stored
    // one has. Every second week keeps its parity: the search starts a whole
    // number of fortnights after the stored occurrence.
    std::optional<Ttolig> currentOccurrence() const
    {
        // Returns nullopt when the stored occurrence ends today or later. For example, 30 days
        // past gives from = afterStored + 14 * floor(29/14) = 28 days later, and 1 day past gives
        // afterStored itself. The first occurrence found up to today that ends today or later is
        // returned. Otherwise the search continues to the horizon for the first one.
        const TodoRecord& r = m_entry.todo;
        const DateTimeValue today = Today();
        if (dtv::datePart(*r.datum_ig) >= today)
            return std::nullopt;
        const double daysPast = today - dtv::datePart(*r.datum_ig);
        DateTimeValue from = afterStored() + 14.0 * std::floor((daysPast - 1.0) / 14.0);
        const QVector<Ttolig> recent = occurrencesAfter(from, today, false);
        for (const Ttolig& o : recent) {
            if (*o.datum_ig >= today)
                return o;
        }
        if (!recent.isEmpty())
            from = *recent.last().datum_ig + *recent.last().ido_ig + kSecond;
        const QVector<Ttolig> next = occurrencesAfter(from, RecurrenceHorizon(from), true);
        return next.isEmpty() ? std::nullopt : std::optional<Ttolig>(next.first());
    }

    // EXDATE and RDATE are not kept, and their dates are only listed in notes. An RDATE given as a
    // period contributes its start. Moments that fail to convert are left out of the list.
    void noteOccurrenceLists()
    {
        QStringList excluded;
        for (icalproperty* p : std::as_const(m_exdates)) {
            if (const auto day = moment(p, icalproperty_get_exdate(p)).moment)
                excluded << IcsDateText(*day);
        }
        if (!excluded.isEmpty())
            note(IcsNoteKind::ExcludedDatesNotKept, {IcsListed(excluded)});
        QStringList extra;
        for (icalproperty* p : std::as_const(m_rdates)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
            const icaltimetype time =
                icaltime_is_null_time(value.time) ? value.period.start : value.time;
            if (const auto day = moment(p, time).moment)
                extra << IcsDateText(*day);
        }
        if (!extra.isEmpty())
            note(IcsNoteKind::ExtraDatesNotKept, {IcsListed(extra)});
    }

    void noteLeftOutFields()
    {
        // Each DESCRIPTION, LOCATION or URL is noted with its property name and text; blank values
        // are skipped.
        for (icalproperty* p : std::as_const(m_leftOut)) {
            const icalproperty_kind kind = icalproperty_isa(p);
            const char* value = kind == ICAL_DESCRIPTION_PROPERTY ? icalproperty_get_description(p)
                                : kind == ICAL_LOCATION_PROPERTY  ? icalproperty_get_location(p)
                                                                  : icalproperty_get_url(p);
            const QString shown = IcsShown(text(value)).trimmed();
            if (!shown.isEmpty())
                note(IcsNoteKind::FieldNotKept,
                     {QString::fromLatin1(icalproperty_kind_to_string(kind)), shown});
        }
    }

    // Not owned; the caller's component must outlive the reader.
    icalcomponent* m_component;
    IcsTimeZones& m_zones;
    const bool m_event;
    IcsEntry m_entry;
    bool m_invalidText = false;
    // Set only by trustKind and read by keepSeries.
    bool m_trustedKind = false;

    // Filled by collect(); a null slot means the property is absent.
    icalproperty* m_dtstart = nullptr;
    icalproperty* m_dtend = nullptr;
    icalproperty* m_due = nullptr;
    icalproperty* m_duration = nullptr;
    icalproperty* m_summary = nullptr;
    icalproperty* m_contact = nullptr;
    icalproperty* m_uid = nullptr;
    icalproperty* m_priority = nullptr;
    icalproperty* m_status = nullptr;
    icalproperty* m_completed = nullptr;
    QVector<icalproperty*> m_rrules;
    QVector<icalproperty*> m_exdates;
    QVector<icalproperty*> m_rdates;
    QVector<icalproperty*> m_categories;
    QVector<icalproperty*> m_errors;
    QVector<icalproperty*> m_leftOut; // fields Zirpa has no place for
    // The first value of each X- name, decoded by text().
    QHash<QByteArray, QString> m_x;

    // The entry's own moments as the file gives them, in local time: its start,
    // and the end of an event or the deadline of a to-do.
    std::optional<DateTimeValue> m_start, m_end;
    std::optional<double> m_length; // DURATION, in seconds
    bool m_startIsDate = false;
    bool m_endIsDate = false;
    // True only when DUE itself gave a moment, not a DURATION-derived end.
    bool m_dueWritten = false;
};

} // namespace

IcsEntry ReadIcsEntry(icalcomponent* component, IcsTimeZones& zones)
{
    // A fresh reader is used for each component.
    return EntryReader(component, zones).read();
}
