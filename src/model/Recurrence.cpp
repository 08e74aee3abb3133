#include "model/Recurrence.h"

#include "model/TodoKind.h"

#include "common/FieldValues.h"

#include "storage/TableCursor.h"

#include <QDate>

#include <algorithm>

namespace {

// Day `day` of the month, or the month's last day when the month is shorter.
QDate clampedDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

bool validDayOfMonth(const std::optional<int>& day)
{
    return day && *day >= 1 && *day <= 31;
}

bool validMonth(const std::optional<int>& month)
{
    return month && *month >= 1 && *month <= 12;
}

bool validWeekday(const std::optional<int>& day)
{
    return day && *day >= 1 && *day <= 7;
}

class OccurrenceWriter
{
public:
    OccurrenceWriter(QVector<Ttolig>& list, int kind, DateTimeValue timeOfDay, bool firstOnly)
        : m_list(list), m_kind(kind), m_time(timeOfDay), m_firstOnly(firstOnly)
    {
    }

    // Returns false once no more occurrences are wanted. An occurrence that would
    // end after 9999-12-31 is not produced, nor is any later one.
    bool add(const QDate& first, const QDate& last)
    {
        if (dtv::fromDate(last) > dtv::kLastDay)
            return false;
        Ttolig o;
        o.datum_tol = dtv::fromDate(first);
        o.datum_ig = dtv::fromDate(last);
        // A moment keeps its time of day; other kinds span whole days.
        const bool moment = TodoKind(m_kind) == TodoKind::AtMoment;
        o.ido_tol = moment ? m_time : 0.0;
        o.ido_ig = moment ? m_time : dtv::kEndOfDay;
        o.state = 2;
        m_list.push_back(o);
        return !m_firstOnly;
    }

private:
    QVector<Ttolig>& m_list;
    int m_kind;
    DateTimeValue m_time;
    bool m_firstOnly;
};

// Rules 1 to 4: every day from c on that the rule takes, with the every-second-week counter.
void walkDays(OccurrenceWriter& out, const tism& rule, TodoKind kind, bool ignoreParity, QDate c,
              const QDate& r)
{
    const auto type = RecurrenceKind(*rule.ism_tip);
    const bool interval = kind == TodoKind::Interval;
    const bool everySecondWeek = type == RecurrenceKind::EveryTwoWeeks;
    if (interval) {
        if (!validWeekday(rule.ism_hetnap) || !validWeekday(rule.ism_hetnap_ig) ||
            *rule.ism_hetnap_ig < *rule.ism_hetnap)
            return;
    } else if (type != RecurrenceKind::EveryDay &&
               std::none_of(rule.hn.begin(), rule.hn.end(), [](bool b) { return b; })) {
        return; // no weekday chosen: nothing to walk for
    }
    int weekCounter = 0;
    for (; c <= r; c = c.addDays(1)) {
        const int weekday = c.dayOfWeek();
        if (everySecondWeek && weekday == 1)
            ++weekCounter;
        if (everySecondWeek && weekCounter % 2 == 1 && !ignoreParity)
            continue;
        bool takes = false;
        if (interval)
            takes = weekday == *rule.ism_hetnap;
        else
            takes = type == RecurrenceKind::EveryDay || rule.hn[size_t(weekday - 1)];
        if (!takes)
            continue;
        const QDate last = interval ? c.addDays(*rule.ism_hetnap_ig - *rule.ism_hetnap) : c;
        if (!out.add(c, last))
            return;
    }
}

// Rule 5: one occurrence a month.
void walkMonths(OccurrenceWriter& out, const tism& rule, TodoKind kind, DateTimeValue q,
                DateTimeValue a, const QDate& r)
{
    const bool interval = kind == TodoKind::Interval;
    // A point rule without its day falls on the last day of each month.
    const std::optional<int> day = !interval && !rule.ism_nap ? std::optional<int>(31) : rule.ism_nap;
    if (!validDayOfMonth(day))
        return;
    if (interval && rule.ism_nap_ig &&
        (!validDayOfMonth(rule.ism_nap_ig) || *rule.ism_nap_ig < *day))
        return;
    const QDate qDate = dtv::toDate(q);
    QDate month(qDate.year(), qDate.month(), 1);
    if (!(dtv::fromDate(clampedDay(month.year(), month.month(), *day)) + a > q))
        month = month.addMonths(1);
    for (;; month = month.addMonths(1)) {
        const QDate first = clampedDay(month.year(), month.month(), *day);
        if (first > r)
            return;
        const QDate last =
            interval ? clampedDay(month.year(), month.month(), rule.ism_nap_ig.value_or(31))
                     : first;
        if (!out.add(first, last))
            return;
    }
}

// Rule 6: one occurrence a year.
void walkYears(OccurrenceWriter& out, const tism& rule, TodoKind kind, DateTimeValue q,
               DateTimeValue a, const QDate& r)
{
    const bool interval = kind == TodoKind::Interval;
    if (!validMonth(rule.ism_ho) || !validDayOfMonth(rule.ism_nap))
        return;
    if (interval &&
        (!validMonth(rule.ism_ho_ig) || !validDayOfMonth(rule.ism_nap_ig) ||
         std::pair(*rule.ism_ho_ig, *rule.ism_nap_ig) < std::pair(*rule.ism_ho, *rule.ism_nap)))
        return;
    int year = dtv::toDate(q).year();
    if (!(dtv::fromDate(clampedDay(year, *rule.ism_ho, *rule.ism_nap)) + a > q))
        ++year;
    for (;; ++year) {
        const QDate first = clampedDay(year, *rule.ism_ho, *rule.ism_nap);
        if (first > r)
            return;
        const QDate last = interval ? clampedDay(year, *rule.ism_ho_ig, *rule.ism_nap_ig) : first;
        if (!out.add(first, last))
            return;
    }
}

} // namespace

DateTimeValue RecurrenceHorizon(DateTimeValue from)
{
    if (!dtv::isSane(from))
        return from;
    const DateTimeValue horizon =
        dtv::fromDate(dtv::toDate(from).addYears(kRecurrenceSearchYears)) + dtv::kEndOfDay;
    return std::min(horizon, dtv::kLastDay + dtv::kEndOfDay);
}

void ComputeOccurrences(QVector<Ttolig>& list, int kind, bool ignoreParity, DateTimeValue timeOfDay,
                        bool firstOnly, DateTimeValue rangeStart, DateTimeValue rangeEnd,
                        const tism& rule)
{
    if (!KindMayRecur(kind) || !rule.ism_tip)
        return;
    const auto todoKind = TodoKind(kind);
    const auto type = RecurrenceKind(*rule.ism_tip);
    // An interval recurs weekly at the most often; a point rule also daily.
    const RecurrenceKind mostOften =
        todoKind == TodoKind::Interval ? RecurrenceKind::Weekly : RecurrenceKind::EveryDay;
    if (type < mostOften || type > RecurrenceKind::Yearly)
        return;
    if (!dtv::isSane(rangeStart) || !dtv::isSane(rangeEnd) || !dtv::isSane(timeOfDay))
        return;
    const DateTimeValue q = rangeStart;
    const DateTimeValue a = dtv::timePart(timeOfDay);
    // A far range end costs no more than the horizon: a daily rule walked to
    // 9999 would fill millions of occurrences nobody looks at.
    const QDate r = dtv::toDate(std::min(rangeEnd, RecurrenceHorizon(q)));
    QDate c = dtv::toDate(q);
    if (!(dtv::datePart(q) + a > q))
        c = c.addDays(1);
    if (!c.isValid() || !r.isValid())
        return; // the walks count on from c and would never reach r

    OccurrenceWriter out(list, kind, a, firstOnly);
    if (type <= RecurrenceKind::EveryTwoWeeks)
        walkDays(out, rule, todoKind, ignoreParity, c, r);
    else if (type == RecurrenceKind::Monthly)
        walkMonths(out, rule, todoKind, q, a, r);
    else
        walkYears(out, rule, todoKind, q, a, r);
}

void ListOccurrences(TableCursor& todoGen, QVector<Ttolig>& list, qint64 id, bool firstOnly,
                     DateTimeValue rangeEnd)
{
    if (!todoGen.locate(QStringLiteral("id"), id))
        return;
    // A value that is there but is no moment (unreadable, or outside the
    // calendar) reads as nothing and marks the row as damaged.
    bool damaged = false;
    const auto read = [&](const QString& field) {
        const QVariant value = todoGen.value(field);
        const std::optional<DateTimeValue> moment = OptionalMoment(value);
        damaged = damaged || (!moment && !value.isNull());
        return moment;
    };
    Ttolig stored;
    stored.datum_tol = read(QStringLiteral("datum_tol"));
    stored.ido_tol = read(QStringLiteral("ido_tol"));
    stored.datum_ig = read(QStringLiteral("datum_ig"));
    stored.ido_ig = read(QStringLiteral("ido_ig"));
    stored.state = 1;
    if (!firstOnly)
        list.push_back(stored);
    if (damaged)
        return; // no series is counted on from a damaged row: it never recurs
    if (!stored.datum_ig)
        return; // a row without end date breaks its kind: no later occurrences
    const DateTimeValue rangeStart = dtv::datePart(*stored.datum_ig) +
                                     dtv::timePart(stored.ido_ig.value_or(0.0)) + 1.0 / 86400.0;
    const int kind = OptionalInt(todoGen.value(QStringLiteral("tip"))).value_or(0);
    tism rule = ReadRule(todoGen);
    if (!rule.ism_tip)
        rule.ism_tip = 0;
    const DateTimeValue timeOfDay =
        TodoKind(kind) != TodoKind::AtMoment ? dtv::kEndOfDay
                                             : dtv::timePart(stored.ido_tol.value_or(0.0));
    ComputeOccurrences(list, kind, false, timeOfDay, firstOnly, rangeStart, rangeEnd, rule);
}
