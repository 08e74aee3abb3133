/*
 * Implements the iCalendar conventions shared by export and import: which kinds carry a start and
 * a due moment and what those moments are, the text forms of the rule and alert fields and their
 * parsers, the alarm offset of a row's alert, the priority mapping, derived UIDs and local stamps.
 * The parsers share KeyValues, which splits blank-separated key=value pairs and keeps one ok flag
 * that any malformed pair, missing key or bad number clears. Callers read every key first and test
 * ok() once at the end.
 */
#include "integration/IcsFormat.h"

#include "model/TodoKind.h"
#include "model/TodoRecord.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace ics {

namespace {

// Doubles are written with every digit they need to come back exactly.
QString numberText(const std::optional<double>& value)
{
    // Seventeen significant digits bring any double back exactly; a null writes "-", which the
    // parsers turn back into nullopt.
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("-");
}

QString numberText(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// "key=value" pairs separated by blanks; "-" stands for null.
class KeyValues
{
public:
    explicit KeyValues(QStringView text)
    {
        for (QStringView pair : text.split(u' ', Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(u'=');
            // A pair without '=' or with an empty key (eq is 0) spoils the whole text and stops
            // parsing; runs of blanks are skipped, and for a duplicate key the lookups find the
            // first.
            if (eq <= 0) {
                m_ok = false;
                return;
            }
            m_keys << pair.left(eq).toString();
            m_values << pair.mid(eq + 1).toString();
        }
    }

    [[nodiscard]] bool ok() const { return m_ok; }

    // The value of a key that must be there; an absent key spoils the whole.
    QString raw(const QString& key)
    {
        const qsizetype at = m_keys.indexOf(key);
        // An absent key clears ok and yields an empty string, which integer() and real() then fail
        // to convert, so the flag stays cleared.
        if (at < 0) {
            m_ok = false;
            return {};
        }
        return m_values[at];
    }

    std::optional<int> integer(const QString& key)
    {
        const QString value = raw(key);
        if (value == u"-")
            return std::nullopt;
        bool ok = false;
        const int number = value.toInt(&ok);
        m_ok = m_ok && ok;
        // The number is returned even when conversion failed; only ok() tells whether it counts.
        return number;
    }

    std::optional<double> real(const QString& key)
    {
        const QString value = raw(key);
        if (value == u"-")
            return std::nullopt;
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A non-finite result spoils the text as well.
        m_ok = m_ok && ok && std::isfinite(number);
        return number;
    }

private:
    QStringList m_keys;
    QStringList m_values;
    bool m_ok = true;
};

} // namespace

bool KindWritesStart(int kind)
{
    // OnDay and Interval are in both lists and carry DTSTART and DUE; AtMoment and FromDay carry
    // only a start, UntilDeadline only a due.
    return kind == int(TodoKind::AtMoment) || kind == int(TodoKind::OnDay) ||
           kind == int(TodoKind::FromDay) || kind == int(TodoKind::Interval);
}

bool KindWritesDue(int kind)
{
    return kind == int(TodoKind::OnDay) || kind == int(TodoKind::UntilDeadline) ||
           kind == int(TodoKind::Interval);
}

std::optional<DateTimeValue> ExportedStart(const TodoRecord& r)
{
    // A row without ido_tol starts at midnight of datum_tol's date; a kind that writes no start,
    // or a missing datum_tol, gives nothing.
    if (!KindWritesStart(r.kindValue()) || !r.datum_tol)
        return std::nullopt;
    return dtv::datePart(*r.datum_tol) + dtv::timeToSecond(r.ido_tol.value_or(0.0));
}

std::optional<DateTimeValue> ExportedDue(const TodoRecord& r)
{
    if (!KindWritesDue(r.kindValue()) || !r.datum_ig)
        return std::nullopt;
    // A deadline without ido_ig falls at dtv::kEndOfDay on datum_ig's date.
    return dtv::datePart(*r.datum_ig) + dtv::timeToSecond(r.ido_ig.value_or(dtv::kEndOfDay));
}

QString RuleText(const tism& rule)
{
    QString flags;
    // One digit per flag, in order: only the first set gives "1000000".
    for (const bool day : rule.hn)
        flags += day ? u'1' : u'0';
    return QStringLiteral("tip=%1 ho=%2 hoig=%3 nap=%4 napig=%5 hetnap=%6 hetnapig=%7 hn=%8")
        .arg(numberText(rule.ism_tip), numberText(rule.ism_ho), numberText(rule.ism_ho_ig),
             numberText(rule.ism_nap), numberText(rule.ism_nap_ig), numberText(rule.ism_hetnap),
             numberText(rule.ism_hetnap_ig), flags);
}

std::optional<tism> RuleFromText(QStringView text)
{
    KeyValues values(text);
    tism rule;
    // Every key is read before ok() is tested, so any missing or malformed one yields nothing.
    rule.ism_tip = values.integer(QStringLiteral("tip"));
    rule.ism_ho = values.integer(QStringLiteral("ho"));
    rule.ism_ho_ig = values.integer(QStringLiteral("hoig"));
    rule.ism_nap = values.integer(QStringLiteral("nap"));
    rule.ism_nap_ig = values.integer(QStringLiteral("napig"));
    rule.ism_hetnap = values.integer(QStringLiteral("hetnap"));
    rule.ism_hetnap_ig = values.integer(QStringLiteral("hetnapig"));
    const QString flags = values.raw(QStringLiteral("hn"));
    if (!values.ok() || flags.size() != 7)
        return std::nullopt;
    for (int d = 0; d < 7; ++d) {
        if (flags[d] != u'0' && flags[d] != u'1')
            return std::nullopt;
        rule.hn[size_t(d)] = flags[d] == u'1';
    }
    return rule;
}

bool IsOneOffRule(const tism& rule)
{
    // Compares with a default tism whose ism_tip is 0; any field differing from that makes the
    // rule recurring.
    tism oneOff;
    oneOff.ism_tip = 0;
    return rule == oneOff;
}

AlertFields AlertFieldsOf(const TodoRecord& r)
{
    return {r.alert_tip, r.alert_elotte, r.alert_nappalelotte, r.alert_ido};
}

void SetAlertFields(TodoRecord& r, const AlertFields& fields)
{
    r.alert_tip = fields.tip;
    r.alert_elotte = fields.elotte;
    r.alert_nappalelotte = fields.nappalelotte;
    r.alert_ido = fields.ido;
}

AlertFields NoAlert()
{
    // Gives the text "tip=0 elotte=- nappal=1 ido=-".
    return {0, std::nullopt, 1, std::nullopt};
}

QString AlertText(const AlertFields& fields)
{
    return QStringLiteral("tip=%1 elotte=%2 nappal=%3 ido=%4")
        .arg(numberText(fields.tip), numberText(fields.elotte), numberText(fields.nappalelotte),
             numberText(fields.ido));
}

std::optional<AlertFields> AlertFromText(QStringView text)
{
    KeyValues values(text);
    AlertFields fields;
    fields.tip = values.integer(QStringLiteral("tip"));
    fields.elotte = values.integer(QStringLiteral("elotte"));
    fields.nappalelotte = values.integer(QStringLiteral("nappal"));
    fields.ido = values.real(QStringLiteral("ido"));
    // An alert time must also pass dtv::isSane.
    if (!values.ok() || (fields.ido && !dtv::isSane(*fields.ido)))
        return std::nullopt;
    return fields;
}

std::optional<AlarmTrigger> TriggerOfAlert(const TodoRecord& r)
{
    const int kind = r.kindValue();
    // A missing alert_tip counts as 0; anything other than 1 to 3 gives no trigger.
    switch (r.alert_tip.value_or(0)) {
    case 1: {
        const auto start = ExportedStart(r);
        // Needs a start time, not just a date; elotte 15 gives -900 seconds from DTSTART.
        if (!start || !r.ido_tol || !r.alert_elotte)
            return std::nullopt;
        return AlarmTrigger{false, -qint64(*r.alert_elotte) * 60};
    }
    case 2:
    case 3: {
        const bool deadlineDay =
            kind == int(TodoKind::UntilDeadline) || kind == int(TodoKind::Interval);
        const auto related = deadlineDay ? ExportedDue(r) : ExportedStart(r);
        if (!related || !r.alert_ido)
            return std::nullopt;
        double daysBefore = 0;
        if (r.alert_tip == 3) {
            if (!r.alert_nappalelotte)
                return std::nullopt;
            daysBefore = *r.alert_nappalelotte;
        }
        const DateTimeValue alarm =
            dtv::datePart(*related) - daysBefore + dtv::timeToSecond(*r.alert_ido);
        return AlarmTrigger{deadlineDay, std::llround((alarm - *related) * 86400.0)};
    }
    default:
        return std::nullopt;
    }
}

int IcalPriorityOf(std::optional<int> prioritas)
{
    if (!prioritas)
        return 0;
    // Only 5 maps to 1, so the way back restores 5 but turns any other stored value into 3: 4
    // gives 5, then 3.
    return *prioritas == 5 ? 1 : 5;
}

int PrioritasOfIcalPriority(int priority)
{
    return priority >= 1 && priority <= 4 ? 5 : 3;
}

QString DerivedUid(qint64 id, std::optional<DateTimeValue> letrehozva)
{
    // A missing or insane creation moment gives stamp "0"; otherwise eight date digits, 'T' and
    // nine time digits to the millisecond, after "zirpa-<id>-".
    const bool known = letrehozva && dtv::isSane(*letrehozva);
    const QString stamp = known ? dtv::toDate(*letrehozva).toString(QStringLiteral("yyyyMMdd")) +
                                      u'T' +
                                      dtv::toTime(*letrehozva).toString(QStringLiteral("HHmmsszzz"))
                                : QStringLiteral("0");
    return QStringLiteral("zirpa-%1-%2").arg(id).arg(stamp);
}

std::optional<qint64> IdOfDerivedUid(const QString& uid)
{
    static const QRegularExpression derived(
        QStringLiteral("^zirpa-([0-9]{1,18})-([0-9]{8}T[0-9]{9}|0)$"));
    const QRegularExpressionMatch m = derived.match(uid);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}

// Date and time are handled apart: a wall-clock moment in the hour a spring
// change skips is still a moment of the diary.
QString LocalStamp(DateTimeValue moment)
{
    return dtv::toDate(moment).toString(QStringLiteral("yyyyMMdd")) + u'T' +
           dtv::toTime(moment).toString(QStringLiteral("HHmmss"));
}

std::optional<DateTimeValue> MomentOfLocalStamp(QStringView text)
{
    // Eight date digits, 'T' at index 8, six time digits; an invalid date or time such as month 13
    // gives nothing.
    if (text.size() != 15 || text[8] != u'T')
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(8).toString(), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(text.mid(9).toString(), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return dtv::fromDate(date) + dtv::fromTime(time);
}

} // namespace ics
