/*
 * Translates between Zirpa's recurrence rules (tism) and iCalendar RRULEs in both directions.
 * RruleOfTodo turns a to-do's rule into RRULE text, or an empty string when it has none or the
 * rule cannot be said. MapRrule takes a libical rule with the entry's first and last day and
 * returns an RruleMapping: empty when Zirpa cannot express it, with monthEndDiffers set where
 * month ends are handled differently. SameRrule compares a libical rule with RRULE text through
 * libical's own rendering. The month-day helpers write and read the same
 * BYMONTHDAY=28,...,d;BYSETPOS=-1 pattern, so a rule written here maps back to the same day.
 */
#include "integration/IcsRecurrence.h"

#include "model/TodoKind.h"
#include "model/TodoRecord.h"

#include <libical/ical.h>

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

// Monday first, matching hn's order and ism_hetnap's 1..7 (kDayNames[ism_hetnap - 1]).
const char* const kDayNames[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// An empty optional fails like an out-of-range value, so a missing field rejects the rule.
bool inRange(const std::optional<int>& value, int low, int high)
{
    return value && *value >= low && *value <= high;
}

// Monday and Friday set gives "MO,FR"; no day set gives an empty string, which callers take as no
// rule.
QString dayList(const std::array<bool, 7>& days)
{
    QStringList names;
    for (int d = 0; d < 7; ++d) {
        if (days[size_t(d)])
            names << QLatin1StringView(kDayNames[d]);
    }
    return names.join(u',');
}

// The day of every month, or the month's last day where it is shorter.
QString monthDayPart(int day)
{
    // Every month has days up to 28, so a plain BYMONTHDAY says it exactly.
    if (day <= 28)
        return QStringLiteral("BYMONTHDAY=%1").arg(day);
    QStringList days;
    // Day 30 gives BYMONTHDAY=28,29,30;BYSETPOS=-1: the last of those the month has, so 30 in
    // April and 28 in a 28-day February.
    for (int d = 28; d <= day; ++d)
        days << QString::number(d);
    return QStringLiteral("BYMONTHDAY=%1;BYSETPOS=-1").arg(days.join(u','));
}

// A day of one month of every year; only February changes its length.
QString yearDayPart(int month, int day)
{
    // February 29 becomes the last of 28 and 29, so February 28 in common years.
    if (month == 2 && day >= 29)
        return QStringLiteral("BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1");
    // Only February's length changes between years, and it is handled above; other days are
    // clamped, so April 31 becomes BYMONTHDAY=30.
    const int longest = QDate(2001, month, 1).daysInMonth();
    return QStringLiteral("BYMONTH=%1;BYMONTHDAY=%2").arg(month).arg(std::min(day, longest));
}

// For an interval only its starting weekday goes into BYDAY. Every second week adds WKST=MO, so
// weeks pair as Zirpa's Monday-start weeks do.
QString weeklyRule(const tism& rule, bool interval, bool everySecondWeek)
{
    const QString head = everySecondWeek ? QStringLiteral("FREQ=WEEKLY;INTERVAL=2;WKST=MO")
                                         : QStringLiteral("FREQ=WEEKLY");
    if (interval) {
        // The end day may not precede the start day: Friday to Monday (5, 1) gives no rule.
        if (!inRange(rule.ism_hetnap, 1, 7) || !inRange(rule.ism_hetnap_ig, 1, 7) ||
            *rule.ism_hetnap_ig < *rule.ism_hetnap)
            return {};
        return head + QStringLiteral(";BYDAY=") +
               QLatin1StringView(kDayNames[*rule.ism_hetnap - 1]);
    }
    const QString days = dayList(rule.hn);
    return days.isEmpty() ? QString() : head + QStringLiteral(";BYDAY=") + days;
}

QString monthlyRule(const tism& rule, bool interval)
{
    // A point rule without its day falls on every month's last day.
    const std::optional<int> day = interval ? rule.ism_nap : rule.ism_nap.value_or(31);
    // With the default of 31, a point rule reads BYMONTHDAY=28,29,30,31;BYSETPOS=-1.
    if (!inRange(day, 1, 31))
        return {};
    // An interval's end day is optional; when present it must lie in 1..31 and not before the
    // start day.
    if (interval && rule.ism_nap_ig &&
        (!inRange(rule.ism_nap_ig, 1, 31) || *rule.ism_nap_ig < *day))
        return {};
    return QStringLiteral("FREQ=MONTHLY;") + monthDayPart(*day);
}

QString yearlyRule(const tism& rule, bool interval)
{
    if (!inRange(rule.ism_ho, 1, 12) || !inRange(rule.ism_nap, 1, 31))
        return {};
    // Pairs compare by month, then day, so a start of 3/15 with an end of 3/10 is rejected.
    if (interval &&
        (!inRange(rule.ism_ho_ig, 1, 12) || !inRange(rule.ism_nap_ig, 1, 31) ||
         std::pair(*rule.ism_ho_ig, *rule.ism_nap_ig) < std::pair(*rule.ism_ho, *rule.ism_nap)))
        return {};
    return QStringLiteral("FREQ=YEARLY;") + yearDayPart(*rule.ism_ho, *rule.ism_nap);
}

// --- reading a file's rule ---

template <size_t N> std::vector<int> values(const short (&list)[N])
{
    std::vector<int> out;
    // libical ends a BY list shorter than its array with ICAL_RECURRENCE_ARRAY_MAX.
    for (size_t i = 0; i < N && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out.push_back(list[i]);
    return out;
}

template <size_t N> bool isEmpty(const short (&list)[N])
{
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// 1 Monday .. 7 Sunday of a libical weekday.
int isoWeekday(icalrecurrencetype_weekday day)
{
    // libical's Sunday becomes 7 and every other weekday its value minus one.
    return day == ICAL_SUNDAY_WEEKDAY ? 7 : int(day) - 1;
}

// The plain weekdays of BYDAY (Monday first); nothing when one has a
// position ("the second Tuesday"), which Zirpa cannot say.
std::optional<std::array<bool, 7>> plainWeekdays(const icalrecurrencetype& rule)
{
    std::array<bool, 7> days{};
    for (const int encoded : values(rule.by_day)) {
        // A position such as 2TU ("the second Tuesday") is nonzero.
        if (icalrecurrencetype_day_position(short(encoded)) != 0)
            return std::nullopt;
        const int weekday = isoWeekday(icalrecurrencetype_day_day_of_week(short(encoded)));
        // A weekday outside 1..7 after conversion rejects the whole rule.
        if (weekday < 1 || weekday > 7)
            return std::nullopt;
        days[size_t(weekday - 1)] = true;
    }
    return days;
}

bool anyDay(const std::array<bool, 7>& days)
{
    return std::any_of(days.begin(), days.end(), [](bool b) { return b; });
}

// The day of the month a rule names: the day, or the month's last day.
struct MonthDay
{
    int day = 0;
    bool skipsShortMonths = false; // the file skips a month that lacks the day
};

// BYMONTHDAY (with BYSETPOS) of a monthly or yearly rule; `fallback` is
// DTSTART's day, which a rule without BYMONTHDAY uses; `longest` the most
// days the months in question have.
std::optional<MonthDay> monthDayOf(const icalrecurrencetype& rule, int fallback, int longest)
{
    const std::vector<int> days = values(rule.by_month_day);
    const std::vector<int> positions = values(rule.by_set_pos);
    // Without BYMONTHDAY the rule repeats on DTSTART's day; from the 29th on, such a rule skips
    // months that lack that day.
    if (days.empty() && positions.empty())
        return MonthDay{fallback, fallback >= 29};
    if (days.size() == 1 && positions.empty()) {
        // -1 is every month's last day, which Zirpa's day 31 with its month-end fallback also
        // means.
        if (days[0] == -1)
            return MonthDay{31, false};
        if (days[0] >= 1 && days[0] <= longest)
            return MonthDay{days[0], days[0] >= 29};
        return std::nullopt;
    }
    // 28,..,d with BYSETPOS=-1: day d, or the last day of a shorter month.
    const std::set<int> set(days.begin(), days.end());
    if (positions != std::vector<int>{-1} || set.empty() || *set.begin() != 28)
        return std::nullopt;
    const int last = *set.rbegin();
    // 28,29,30 gives a last day of 30 with 3 = 30 - 27 members; a gap such as 28,30 fails the
    // count.
    if (last > longest || int(set.size()) != last - 27)
        return std::nullopt;
    return MonthDay{last, false};
}

RruleMapping mapWeekly(const icalrecurrencetype& rule, int kind, const QDate& first,
                       const QDate& last)
{
    RruleMapping out;
    const auto days = plainWeekdays(rule);
    // An INTERVAL above 2, or BYMONTH, BYMONTHDAY or BYSETPOS, has no weekly form in Zirpa.
    if (!days || rule.interval > 2 || !isEmpty(rule.by_month) || !isEmpty(rule.by_month_day) ||
        !isEmpty(rule.by_set_pos))
        return out;
    std::array<bool, 7> flags = *days;
    // A weekly rule without BYDAY repeats on the stored occurrence's weekday.
    if (!anyDay(flags))
        flags[size_t(first.dayOfWeek() - 1)] = true;
    const bool everySecondWeek = rule.interval == 2;
    const int chosen = int(std::count(flags.begin(), flags.end(), true));
    // Zirpa's weeks start on Monday; another week start changes which days
    // share a week, unless the rule has only the stored occurrence's day.
    const bool onlyStoredDay = chosen == 1 && flags[size_t(first.dayOfWeek() - 1)];
    if (everySecondWeek && rule.week_start != ICAL_MONDAY_WEEKDAY && !onlyStoredDay)
        return out;
    tism zirpa;
    zirpa.ism_tip = int(everySecondWeek ? RecurrenceKind::EveryTwoWeeks : RecurrenceKind::Weekly);
    if (kind == int(TodoKind::Interval)) {
        // An interval starts on its first weekday and ends in the same week.
        const int from = first.dayOfWeek();
        const int to = last.dayOfWeek();
        // Wednesday to Friday gives from 3 and to 5, so the entry must span exactly 2 days; an end
        // in a later week fails.
        if (!onlyStoredDay || to < from || first.daysTo(last) != to - from)
            return out;
        zirpa.ism_hetnap = from;
        zirpa.ism_hetnap_ig = to;
        out.rule = zirpa;
        return out;
    }
    // Several days each week become Weekdays; every second week keeps EveryTwoWeeks and stores the
    // days in hn.
    if (chosen > 1 && !everySecondWeek)
        zirpa.ism_tip = int(RecurrenceKind::Weekdays);
    zirpa.hn = flags;
    if (zirpa.ism_tip != int(RecurrenceKind::Weekdays)) {
        for (int d = 7; d >= 1; --d) {
            if (flags[size_t(d - 1)]) {
                zirpa.ism_hetnap = d; // the highest-numbered day, as the wizard keeps it
                break;
            }
        }
    }
    out.rule = zirpa;
    return out;
}

RruleMapping mapDaily(const icalrecurrencetype& rule, int kind)
{
    RruleMapping out;
    const auto days = plainWeekdays(rule);
    // An interval to-do never maps to a daily rule, and a daily INTERVAL above 1 cannot be said.
    if (kind == int(TodoKind::Interval) || !days || rule.interval > 1 || !isEmpty(rule.by_month) ||
        !isEmpty(rule.by_month_day) || !isEmpty(rule.by_set_pos))
        return out;
    tism zirpa;
    // No BYDAY, or all seven days, means every day.
    if (!anyDay(*days) || std::all_of(days->begin(), days->end(), [](bool b) { return b; })) {
        zirpa.ism_tip = int(RecurrenceKind::EveryDay);
        zirpa.hn.fill(true);
    } else {
        zirpa.ism_tip = int(RecurrenceKind::Weekdays);
        zirpa.hn = *days;
    }
    out.rule = zirpa;
    return out;
}

RruleMapping mapMonthly(const icalrecurrencetype& rule, int kind, const QDate& first,
                        const QDate& last)
{
    RruleMapping out;
    // BYDAY (as in 2TU) or BYMONTH has no monthly form in Zirpa.
    if (rule.interval > 1 || !isEmpty(rule.by_day) || !isEmpty(rule.by_month))
        return out;
    const auto day = monthDayOf(rule, first.day(), 31);
    if (!day)
        return out;
    tism zirpa;
    zirpa.ism_tip = int(RecurrenceKind::Monthly);
    zirpa.ism_nap = day->day;
    out.monthEndDiffers = day->skipsShortMonths;
    if (kind == int(TodoKind::Interval)) {
        // The interval must end in its start month, on or after its start.
        if (last.year() != first.year() || last.month() != first.month() || last < first)
            return out;
        zirpa.ism_nap_ig = last.day();
        // The file keeps the interval's length; Zirpa ends it on the 29th to
        // 31st, or on a shorter month's last day.
        out.monthEndDiffers = out.monthEndDiffers || last.day() >= 29;
    }
    out.rule = zirpa;
    return out;
}

RruleMapping mapYearly(const icalrecurrencetype& rule, int kind, const QDate& first,
                       const QDate& last)
{
    RruleMapping out;
    const std::vector<int> months = values(rule.by_month);
    // A yearly BYMONTHDAY without BYMONTH would name that day of every month.
    if (rule.interval > 1 || !isEmpty(rule.by_day) || months.size() > 1 ||
        (months.empty() && !isEmpty(rule.by_month_day)))
        return out;
    // Without BYMONTH the rule repeats in DTSTART's month.
    const int month = months.empty() ? first.month() : months[0];
    if (month < 1 || month > 12)
        return out; // also a leap month of another calendar
    // 2000 is a leap year, so February allows a 29th day here.
    const auto day = monthDayOf(rule, first.day(), QDate(2000, month, 1).daysInMonth());
    if (!day)
        return out;
    tism zirpa;
    zirpa.ism_tip = int(RecurrenceKind::Yearly);
    zirpa.ism_ho = month;
    zirpa.ism_nap = day->day;
    // Only February changes length between years, so only there does skipping a short month make a
    // difference.
    out.monthEndDiffers = day->skipsShortMonths && month == 2;
    if (kind == int(TodoKind::Interval)) {
        if (last.year() != first.year() ||
            std::pair(last.month(), last.day()) < std::pair(month, day->day))
            return out;
        zirpa.ism_ho_ig = last.month();
        zirpa.ism_nap_ig = last.day();
        // An interval ending on February 29 ends on the 28th in common years.
        out.monthEndDiffers = out.monthEndDiffers || (last.month() == 2 && last.day() == 29);
    }
    out.rule = zirpa;
    return out;
}

} // namespace

QString RruleOfTodo(const TodoRecord& r)
{
    const int kind = r.kindValue();
    // Done to-dos, kinds that may not recur and rules without a type give no RRULE.
    if (r.elintezve || !KindMayRecur(kind) || !r.rule.ism_tip)
        return {};
    const bool interval = kind == int(TodoKind::Interval);
    switch (RecurrenceKind(*r.rule.ism_tip)) {
    case RecurrenceKind::EveryDay:
        // An interval has no every-day form.
        return interval ? QString() : QStringLiteral("FREQ=DAILY");
    case RecurrenceKind::Weekdays: {
        const QString days = dayList(r.rule.hn);
        return interval || days.isEmpty() ? QString() : QStringLiteral("FREQ=WEEKLY;BYDAY=") + days;
    }
    case RecurrenceKind::Weekly:
        return weeklyRule(r.rule, interval, false);
    case RecurrenceKind::EveryTwoWeeks:
        return weeklyRule(r.rule, interval, true);
    case RecurrenceKind::Monthly:
        return monthlyRule(r.rule, interval);
    case RecurrenceKind::Yearly:
        return yearlyRule(r.rule, interval);
    case RecurrenceKind::None:
        break;
    }
    return {};
}

bool SameRrule(const icalrecurrencetype& rule, const QString& rrule)
{
    if (rrule.isEmpty())
        return false;
    // Both sides go through libical's parser and renderer, so the comparison is of libical's
    // rendering, not of the raw texts.
    icalrecurrencetype own = icalrecurrencetype_from_string(rrule.toLatin1().constData());
    icalrecurrencetype theirs = rule;
    const std::unique_ptr<char, decltype(&std::free)> a(icalrecurrencetype_as_string_r(&own),
                                                        &std::free);
    const std::unique_ptr<char, decltype(&std::free)> b(icalrecurrencetype_as_string_r(&theirs),
                                                        &std::free);
    return a && b && qstrcmp(a.get(), b.get()) == 0;
}

RruleMapping MapRrule(const icalrecurrencetype& rule, int kind, const QDate& first,
                      const QDate& last)
{
    // Only Gregorian rules whose parts are whole days are said: BYSECOND, BYMINUTE, BYHOUR,
    // BYYEARDAY and BYWEEKNO have no form in Zirpa.
    const bool calendarOnly =
        (!rule.rscale || !*rule.rscale || qstricmp(rule.rscale, "GREGORIAN") == 0) &&
        isEmpty(rule.by_second) && isEmpty(rule.by_minute) && isEmpty(rule.by_hour) &&
        isEmpty(rule.by_year_day) && isEmpty(rule.by_week_no);
    // An INTERVAL below 1, or an invalid first or last day, gives an empty mapping.
    if (!KindMayRecur(kind) || !first.isValid() || !last.isValid() || !calendarOnly ||
        rule.interval < 1)
        return {};
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        return mapDaily(rule, kind);
    case ICAL_WEEKLY_RECURRENCE:
        return mapWeekly(rule, kind, first, last);
    case ICAL_MONTHLY_RECURRENCE:
        return mapMonthly(rule, kind, first, last);
    case ICAL_YEARLY_RECURRENCE:
        return mapYearly(rule, kind, first, last);
    default:
        return {};
    }
}
