#include "integration/IcsExport.h"

#include "common/Clock.h"
#include "common/ProgramVersion.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ZonedTime.h"
#include "integration/IcsFormat.h"
#include "integration/IcsRecurrence.h"
#include "model/TodoKind.h"
#include "model/TodoRecord.h"
#include "storage/Query.h"
#include "storage/TDM.h"

#include <libical/ical.h>

#include <QHash>
#include <QIODevice>
#include <QSet>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

struct Row
{
    TodoRecord todo;
    QString category; // empty: none
};

// The LEFT JOIN keeps rows without a category; their kategoria_nev is null and reads as an empty
// string. Rows come in id order.
QString selectStatement()
{
    // Every column of todo but the sound, which can be large and is not exported.
    QStringList columns;
    for (const QString& name : TodoColumnNames()) {
        if (name != QLatin1StringView("hang"))
            columns << QStringLiteral("todo.%1 AS %1").arg(name);
    }
    columns << QStringLiteral("kategoria.nev AS kategoria_nev");
    return QStringLiteral("SELECT %1 FROM todo LEFT JOIN kategoria ON kategoria.id=todo.kategoria "
                          "ORDER BY todo.id")
        .arg(columns.join(QStringLiteral(", ")));
}

QString uidOf(const TodoRecord& r)
{
    // A stored UID is used unless it is blank; otherwise one is derived from the id and the
    // creation time.
    return r.uid && !r.uid->trimmed().isEmpty() ? *r.uid : ics::DerivedUid(r.id, r.letrehozva);
}

// A local moment to the second, as a floating DATE-TIME.
icaltimetype floatingTime(DateTimeValue moment)
{
    // The moment is rounded to the whole second first. The % 86400 guards against a time part that
    // rounds up to a full day. With no zone set, libical writes a floating local time.
    const DateTimeValue rounded = std::round(moment * 86400.0) / 86400.0;
    const QDate date = dtv::toDate(rounded);
    const int seconds = int(std::llround(dtv::timePart(rounded) * 86400.0)) % 86400;
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = seconds / 3600;
    t.minute = seconds / 60 % 60;
    t.second = seconds % 60;
    t.is_date = 0;
    return t;
}

icaltimetype utcTime(const QDateTime& instant)
{
    // Milliseconds are dropped, and the libical UTC zone makes the time print with a Z suffix.
    const QDateTime utc = instant.toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = utc.date().year();
    t.month = utc.date().month();
    t.day = utc.date().day();
    t.hour = utc.time().hour();
    t.minute = utc.time().minute();
    t.second = utc.time().second();
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

bool inCalendar(const std::optional<DateTimeValue>& moment)
{
    // A value must be present and within dtv::isSane to be written.
    return moment && dtv::isSane(*moment);
}

// The writer owns m_component and frees it in its destructor, hence it cannot be copied. m_r
// refers into the Row, so the row must outlive the writer.
class EntryWriter
{
public:
    EntryWriter(const Row& row, const QString& uid, const QString& seriesUid,
                const QDateTime& stamp)
        : m_r(row.todo), m_category(row.category), m_uid(uid), m_seriesUid(seriesUid),
          m_stamp(stamp), m_kind(row.todo.kindValue()),
          m_component(m_kind == int(TodoKind::AtMoment) ? icalcomponent_new_vevent()
                                                        : icalcomponent_new_vtodo())
    {
    }
    ~EntryWriter() { icalcomponent_free(m_component); }
    EntryWriter(const EntryWriter&) = delete;
    EntryWriter& operator=(const EntryWriter&) = delete;

    // The entry's text, CRLF lines, folded by libical.
    QByteArray text()
    {
        // Properties appear in the output in the order these calls add them.
        writeIdentity();
        writeTexts();
        writeDates();
        writeCompletion();
        writeRule();
        writeAlarm();
        const std::unique_ptr<char, decltype(&std::free)> text(
            icalcomponent_as_ical_string_r(m_component), &std::free);
        // libical returns a heap string, which the unique_ptr frees; a null result gives empty
        // bytes.
        return text ? QByteArray(text.get()) : QByteArray();
    }

private:
    void add(icalproperty* property) { icalcomponent_add_property(m_component, property); }

    void addX(const char* name, const QString& value)
    {
        icalproperty* p = icalproperty_new_x(value.toUtf8().constData());
        icalproperty_set_x_name(p, name);
        add(p);
    }

    void writeIdentity()
    {
        add(icalproperty_new_uid(m_uid.toUtf8().constData()));
        add(icalproperty_new_dtstamp(utcTime(m_stamp)));
        if (inCalendar(m_r.letrehozva)) {
            const QDateTime created = InstantOfLocal(*m_r.letrehozva);
            if (created.isValid())
                add(icalproperty_new_created(utcTime(created)));
        }
        // A record without tip writes -1, which the reader's range check rejects as a kind.
        addX(ics::kKindProperty, QString::number(m_r.tip ? int(*m_r.tip) : -1));
        if (!m_seriesUid.isEmpty())
            addX(ics::kSeriesProperty, m_seriesUid);
    }

    void writeTexts()
    {
        if (m_r.leiras)
            add(icalproperty_new_summary(m_r.leiras->toUtf8().constData()));
        // An empty CONTACT is not written.
        if (m_r.ugyintezo && !m_r.ugyintezo->isEmpty())
            add(icalproperty_new_contact(m_r.ugyintezo->toUtf8().constData()));
        if (!m_category.isEmpty()) {
            // The reader restores the whole name from the X property only when the CATEGORIES
            // pieces match it.
            add(icalproperty_new_categories(m_category.toUtf8().constData()));
            // libical neither escapes nor keeps a comma in a category name.
            if (m_category.contains(u','))
                addX(ics::kCategoryProperty, m_category);
        }
        const int priority = ics::IcalPriorityOf(m_r.prioritas);
        // PRIORITY 0 means undefined in iCalendar, so it is left out.
        if (priority != 0)
            add(icalproperty_new_priority(priority));
        // The own priority is written for every set value except 3 and 5; the reader uses it only
        // when it maps back to the PRIORITY written here.
        if (m_r.prioritas && *m_r.prioritas != 3 && *m_r.prioritas != 5)
            addX(ics::kPriorityProperty, QString::number(*m_r.prioritas));
    }

    void writeDates()
    {
        if (m_kind == int(TodoKind::AtMoment)) {
            // An event's DTSTART is its date plus its time of day, with 0 when no time is set.
            // Out-of-range dates are skipped rather than written.
            if (inCalendar(m_r.datum_tol))
                add(icalproperty_new_dtstart(floatingTime(
                    dtv::datePart(*m_r.datum_tol) + dtv::timePart(m_r.ido_tol.value_or(0.0)))));
        } else {
            if (const auto start = ics::ExportedStart(m_r); inCalendar(start))
                add(icalproperty_new_dtstart(floatingTime(*start)));
            if (const auto due = ics::ExportedDue(m_r); inCalendar(due))
                add(icalproperty_new_due(floatingTime(*due)));
        }
        writeDuration();
    }

    // An event's length is its DURATION; a to-do may not carry one beside its
    // deadline, so there it goes into X-ZIRPA-DURATION.
    void writeDuration()
    {
        const int minutes = m_r.duration.value_or(0);
        // minutes * 60 must fit in an int. A too-long or non-positive event length, and any
        // non-zero length of another kind, goes to the X property instead.
        constexpr int longest = std::numeric_limits<int>::max() / 60;
        if (m_kind == int(TodoKind::AtMoment) && minutes > 0 && minutes <= longest)
            add(icalproperty_new_duration(icaldurationtype_from_int(minutes * 60)));
        else if (minutes != 0)
            addX(ics::kDurationProperty, QString::number(minutes));
    }

    void writeCompletion()
    {
        const bool done = inCalendar(m_r.elintezve);
        // The stamp is local time, read back by ics::MomentOfLocalStamp.
        if (m_kind == int(TodoKind::AtMoment)) {
            // An event has no completed state in iCalendar.
            if (done)
                addX(ics::kCompletedProperty, ics::LocalStamp(*m_r.elintezve));
            return;
        }
        // Every to-do gets a STATUS; COMPLETED is added in UTC only when the local moment converts
        // to a valid instant.
        add(icalproperty_new_status(done ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
        if (!done)
            return;
        const QDateTime completed = InstantOfLocal(*m_r.elintezve);
        if (completed.isValid())
            add(icalproperty_new_completed(utcTime(completed)));
    }

    void writeRule()
    {
        // libical parses the RRULE text from Latin-1. The own rule text is added for every
        // non-one-off rule so the reader can restore it exactly.
        const QString rrule = RruleOfTodo(m_r);
        if (!rrule.isEmpty())
            add(icalproperty_new_rrule(
                icalrecurrencetype_from_string(rrule.toLatin1().constData())));
        if (!ics::IsOneOffRule(m_r.rule))
            addX(ics::kRuleProperty, ics::RuleText(m_r.rule));
    }

    void writeAlarm()
    {
        // The own alert is written whenever it differs from NoAlert, but the VALARM only when
        // there is a trigger whose seconds fit in an int.
        const ics::AlertFields fields = ics::AlertFieldsOf(m_r);
        if (fields != ics::NoAlert())
            addX(ics::kAlertProperty, ics::AlertText(fields));
        const std::optional<ics::AlarmTrigger> trigger = ics::TriggerOfAlert(m_r);
        if (!trigger || std::abs(trigger->seconds) > std::numeric_limits<int>::max())
            return;
        // A relative trigger has a null time and a duration in seconds. It counts from the start,
        // or from the end with RELATED=END.
        icaltriggertype when;
        when.time = icaltime_null_time();
        when.duration = icaldurationtype_from_int(int(trigger->seconds));
        icalproperty* triggerProperty = icalproperty_new_trigger(when);
        if (trigger->relatedToEnd)
            icalproperty_add_parameter(triggerProperty,
                                       icalparameter_new_related(ICAL_RELATED_END));
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, triggerProperty);
        // A DISPLAY alarm carries the summary as its DESCRIPTION, or an empty text.
        icalcomponent_add_property(alarm, icalproperty_new_description(
                                              m_r.leiras.value_or(QString()).toUtf8().constData()));
        icalcomponent_add_component(m_component, alarm);
    }

    const TodoRecord& m_r;
    const QString m_category;
    const QString m_uid;
    const QString m_seriesUid;
    const QDateTime m_stamp;
    const int m_kind;
    icalcomponent* m_component;
};

QVector<Row> readRows(TDM& dm, const QList<qint64>& ids, QHash<qint64, QString>& uids)
{
    // An empty id list exports every row. All rows are still read so that uids covers every id.
    const QSet<qint64> wanted(ids.begin(), ids.end());
    QVector<Row> rows;
    Query q(dm.DB);
    q.setSql(selectStatement());
    q.open();
    const TodoRecordReader reader(q);
    for (; !q.eof(); q.next()) {
        Row row{reader.read(), q.value(QStringLiteral("kategoria_nev")).toString()};
        uids.insert(row.todo.id, uidOf(row.todo));
        if (wanted.isEmpty() || wanted.contains(row.todo.id))
            rows.push_back(std::move(row));
    }
    return rows;
}

bool writeAll(QIODevice& out, const QByteArray& text)
{
    // A short write counts as a failure.
    return out.write(text) == text.size();
}

} // namespace

IcsExportResult ExportIcs(TDM& dm, const QList<qint64>& ids, QIODevice& out,
                          const IcsProgress& progress)
{
    IcsExportResult result;
    QVector<Row> rows;
    QHash<qint64, QString> uids;
    try {
        rows = readRows(dm, ids, uids);
    } catch (const ZirpaError& e) {
        result.status = IcsExportResult::Status::ReadFailed;
        result.error = e.message();
        return result;
    }
    const int total = int(rows.size());
    // progress is first called with (0, total) before anything is written; returning false
    // cancels.
    if (progress && !progress(0, total)) {
        result.status = IcsExportResult::Status::Cancelled;
        return result;
    }
    const QByteArray header =
        QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                          "PRODID:-//Zirpa//Zirpa " ZIRPA_VERSION_TEXT "//HU\r\n"
                          "CALSCALE:GREGORIAN\r\n");
    // One DTSTAMP is shared by every entry of the export.
    const QDateTime stamp = NowZoned();
    bool written = writeAll(out, header);
    for (const Row& row : std::as_const(rows)) {
        if (!written)
            break;
        // alapjan names the base row; its UID comes from the map, or is empty if that id was not
        // read.
        const QString series = row.todo.alapjan ? uids.value(*row.todo.alapjan) : QString();
        written = writeAll(out, EntryWriter(row, uids.value(row.todo.id), series, stamp).text());
        ++result.written;
        // Cancel is checked only after a successful write, and a cancelled export leaves the
        // output without END:VCALENDAR.
        if (written && progress && !progress(result.written, total)) {
            result.status = IcsExportResult::Status::Cancelled;
            return result;
        }
    }
    // The footer is written only if every earlier write succeeded; otherwise the device's error
    // text is reported.
    written = written && writeAll(out, QByteArrayLiteral("END:VCALENDAR\r\n"));
    if (!written) {
        result.status = IcsExportResult::Status::WriteFailed;
        result.error = out.errorString();
    }
    return result;
}

QString IcsExportErrorText(const IcsExportResult& result)
{
    // Only read and write failures give a text; Written and Cancelled give an empty string.
    switch (result.status) {
    case IcsExportResult::Status::ReadFailed:
    case IcsExportResult::Status::WriteFailed:
        return ConstText(u"SXZirpaIcsExportFailed", {result.error});
    case IcsExportResult::Status::Written:
    case IcsExportResult::Status::Cancelled:
        break;
    }
    return {};
}
