/*
 * Rules of the to-do wizard's pages, working on WizardInput, which holds the pages' raw texts and
 * choices. An input is created by DefaultWizardInput or WizardInputFromRecord. NextPage and
 * PreviousPage pick pages 1 to 5 from the preset and kind, ValidateWizardPages checks each page,
 * SummarizeWizard builds the summary texts, and WizardValuesFromInput converts everything into the
 * WizardValues that FinishWizard writes. Throughout, WizardKind lets a preset's fixed kind
 * override the chosen one. Recurrence sits on one of two date-page sheets, the first for AtMoment
 * and OnDay and the second for Interval, and ReadRecurrenceRule alone turns either into a tism,
 * which the summary, the span and the written values all share.
 */
#include "model/WizardRules.h"

#include "common/DateFormat.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "model/Alerts.h"
#include "model/TodoRecord.h"

#include <algorithm>
#include <tuple>

namespace {

// Minutes per alert lead unit, indexed by the lead unit list: minute, hour, day, week and 31 days.
constexpr int kLeadMinutes[] = {1, 60, 1440, 10080, 44640};
// Minutes per duration unit, indexed by the duration unit: minute, hour, day.
constexpr int kDurationUnitMinutes[] = {1, 60, 1440};
constexpr int kVeryImportant = 5; // todo.prioritas of a very important to-do

// Reads an edit as a whole number, ignoring surrounding blanks; empty or non-numeric text gives
// nothing, while a sign is accepted, so "-5" gives -5.
std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && !text.trimmed().isEmpty() ? std::optional<int>(n) : std::nullopt;
}

// A stored number as an edit shows it; nothing typed for a null.
QString numberText(std::optional<int> value)
{
    return value ? QString::number(*value) : QString();
}

// A stored 1-based month or weekday as a list index; -1 (nothing chosen) out of range.
int listIndex(std::optional<int> value, int count)
{
    return value && *value >= 1 && *value <= count ? *value - 1 : -1;
}

// The reverse of listIndex: a negative index (nothing chosen) is stored as null.
std::optional<int> fromListIndex(int index)
{
    return index >= 0 ? std::optional(index + 1) : std::nullopt;
}

// The hour must be 0..23; an empty minute counts as :00, and a typed one must be 0..59.
bool validHourMinute(const QString& hour, const QString& minute)
{
    const auto h = number(hour);
    if (!h || *h < 0 || *h > 23)
        return false;
    if (minute.isEmpty())
        return true;
    const auto m = number(minute);
    return m && *m >= 0 && *m <= 59;
}

bool validDayOfMonth(const QString& text)
{
    const auto d = number(text);
    return d && *d >= 1 && *d <= 31;
}

// A real date in the given year, so 30 February, or 29 February in a common year, gives nothing
// and fails the page.
std::optional<QDate> dayInYear(int year, int monthIndex, const QString& dayText)
{
    const auto d = number(dayText);
    if (monthIndex < 0 || monthIndex > 11 || !d)
        return std::nullopt;
    const QDate date(year, monthIndex + 1, *d);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

int checkedWeekdays(const WizardInput& in)
{
    return int(std::count(in.weekdays.begin(), in.weekdays.end(), true));
}

// The date page's first sheet offers recurrence to these kinds, its second to Interval.
bool recursOnFirstSheet(std::optional<TodoKind> kind)
{
    return kind == TodoKind::AtMoment || kind == TodoKind::OnDay;
}

// A null tip reads as 0, and any value outside EveryDay..Yearly counts as no recurrence.
RecurrenceKind recurrenceOf(const tism& rule)
{
    const int stored = rule.ism_tip.value_or(0);
    return stored >= int(RecurrenceKind::EveryDay) && stored <= int(RecurrenceKind::Yearly)
               ? RecurrenceKind(stored)
               : RecurrenceKind::None;
}

RecurrenceKind recurrenceOf(WizardInput::Rule1 rule)
{
    switch (rule) {
    case WizardInput::EveryDay:
        return RecurrenceKind::EveryDay;
    case WizardInput::Weekdays:
        return RecurrenceKind::Weekdays;
    case WizardInput::Weekly:
        return RecurrenceKind::Weekly;
    case WizardInput::EveryTwoWeeks:
        return RecurrenceKind::EveryTwoWeeks;
    case WizardInput::Monthly:
        return RecurrenceKind::Monthly;
    case WizardInput::Yearly:
        return RecurrenceKind::Yearly;
    }
    return RecurrenceKind::None;
}

// The interval sheet has no daily or weekday choice; its four choices map onto weekly, two-weekly,
// monthly and yearly.
RecurrenceKind recurrenceOf(WizardInput::Rule2 rule)
{
    switch (rule) {
    case WizardInput::Weekly2:
        return RecurrenceKind::Weekly;
    case WizardInput::EveryTwoWeeks2:
        return RecurrenceKind::EveryTwoWeeks;
    case WizardInput::Monthly2:
        return RecurrenceKind::Monthly;
    case WizardInput::Yearly2:
        return RecurrenceKind::Yearly;
    }
    return RecurrenceKind::None;
}

// The first-sheet choice for a stored recurrence kind; nothing for no recurrence.
std::optional<WizardInput::Rule1> firstSheetRule(RecurrenceKind kind)
{
    switch (kind) {
    case RecurrenceKind::EveryDay:
        return WizardInput::EveryDay;
    case RecurrenceKind::Weekdays:
        return WizardInput::Weekdays;
    case RecurrenceKind::Weekly:
        return WizardInput::Weekly;
    case RecurrenceKind::EveryTwoWeeks:
        return WizardInput::EveryTwoWeeks;
    case RecurrenceKind::Monthly:
        return WizardInput::Monthly;
    case RecurrenceKind::Yearly:
        return WizardInput::Yearly;
    case RecurrenceKind::None:
        break;
    }
    return std::nullopt;
}

// An interval recurs at most weekly: a daily or weekday rule has no second sheet choice.
std::optional<WizardInput::Rule2> secondSheetRule(RecurrenceKind kind)
{
    switch (kind) {
    case RecurrenceKind::Weekly:
        return WizardInput::Weekly2;
    case RecurrenceKind::EveryTwoWeeks:
        return WizardInput::EveryTwoWeeks2;
    case RecurrenceKind::Monthly:
        return WizardInput::Monthly2;
    case RecurrenceKind::Yearly:
        return WizardInput::Yearly2;
    default:
        return std::nullopt;
    }
}

// A kind button's id or a stored tip as a kind; nothing for none or an unknown one.
std::optional<TodoKind> todoKindOf(int stored)
{
    // -1, used for no kind chosen, and anything from kTodoKindCount upward give nothing.
    return stored >= 0 && stored < kTodoKindCount ? std::optional<TodoKind>(TodoKind(stored))
                                                  : std::nullopt;
}

// A null or unknown alert tip counts as no alert.
AlertKind alertKindOf(std::optional<int> stored)
{
    const int v = stored.value_or(0);
    return v >= int(AlertKind::None) && v <= int(AlertKind::DaysBefore) ? AlertKind(v)
                                                                         : AlertKind::None;
}

// Checks only the fields the given kind shows on the date page; year is the calendar year in which
// yearly dates are tested.
bool page3Valid(const WizardInput& in, std::optional<TodoKind> kind, int year)
{
    if (kind == TodoKind::AtMoment && !validHourMinute(in.hour, in.minute))
        return false;
    // A non-recurring interval must end on a later day than it starts; the same day twice fails.
    if (kind == TodoKind::Interval && !in.recurring2 && !(in.lastDay > in.firstDay))
        return false;
    if (recursOnFirstSheet(kind) && in.recurring) {
        switch (in.rule1) {
        case WizardInput::EveryDay:
            break;
        case WizardInput::Weekdays:
            if (checkedWeekdays(in) < 1)
                return false;
            break;
        case WizardInput::Weekly:
        case WizardInput::EveryTwoWeeks:
            // Weekly rules need exactly one ticked day, because ReadRecurrenceRule stores a single
            // weekday for them.
            if (checkedWeekdays(in) != 1)
                return false;
            break;
        case WizardInput::Monthly:
            if (!validDayOfMonth(in.monthlyDay))
                return false;
            break;
        case WizardInput::Yearly:
            if (!dayInYear(year, in.yearlyMonth, in.yearlyDay))
                return false;
            break;
        // A rule1 value that is none of the six choices fails the page.
        default:
            return false;
        }
    }
    if (kind == TodoKind::Interval && in.recurring2) {
        switch (in.rule2) {
        case WizardInput::Weekly2:
        case WizardInput::EveryTwoWeeks2:
            // -1 means no day chosen. The first day must come strictly before the last within the
            // week, with Monday as 0, so Friday to Monday fails.
            if (in.firstWeekday < 0 || in.lastWeekday < 0 || in.firstWeekday >= in.lastWeekday)
                return false;
            break;
        case WizardInput::Monthly2:
            // number() is dereferenced only after validDayOfMonth has proven both texts numeric.
            if (!validDayOfMonth(in.firstMonthDay) || !validDayOfMonth(in.lastMonthDay) ||
                *number(in.firstMonthDay) >= *number(in.lastMonthDay))
                return false;
            break;
        case WizardInput::Yearly2: {
            const auto first = dayInYear(year, in.firstMonth, in.firstYearDay);
            const auto last = dayInYear(year, in.lastMonth, in.lastYearDay);
            // Both ends lie in the same year, so a yearly span from December to January fails.
            if (!first || !last || !(*first < *last))
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// Moment alerts, at the moment or a lead before it, need the AtMoment kind; day-based alerts need
// a valid time, and DayBefore also needs at least one day.
bool page4Valid(const WizardInput& in, std::optional<TodoKind> kind)
{
    if (kind == TodoKind::Anytime)
        return true;
    const bool moment = kind == TodoKind::AtMoment;
    switch (in.alert) {
    case WizardAlertChoice::None:
        return true;
    case WizardAlertChoice::AtMoment:
        return moment;
    case WizardAlertChoice::Before:
        // Any whole number passes as the lead count, including zero; the unit must be one of the
        // five lead units.
        return moment && number(in.leadNumber).has_value() && in.leadUnit >= 0 &&
               in.leadUnit <= 4;
    case WizardAlertChoice::OnTheDay:
        return validHourMinute(in.alertHour, in.alertMinute);
    case WizardAlertChoice::DayBefore: {
        const auto days = number(in.daysBefore);
        return validHourMinute(in.alertHour, in.alertMinute) && days && *days > 0;
    }
    }
    // Reached only for an alert value outside the five choices.
    return false;
}

DateTimeValue timeOf(const WizardInput& in)
{
    // An empty or non-numeric hour or minute counts as 0 here.
    const auto h = number(in.hour);
    const auto m = number(in.minute);
    return dtv::encodeTime(h.value_or(0), m.value_or(0));
}

// A stored day, or the fallback when there is none in the calendar.
QDate dayOr(std::optional<DateTimeValue> stored, const QDate& fallback)
{
    // A null value, or one dtv::toDate turns into no valid date, takes the fallback.
    const QDate day = stored ? dtv::toDate(*stored) : QDate();
    return day.isValid() ? day : fallback;
}

// A stored time of day; midnight when there is none.
QTime timeOr(std::optional<DateTimeValue> stored)
{
    const QTime time = stored ? dtv::toTime(*stored) : QTime();
    return time.isValid() ? time : QTime(0, 0);
}

QString monthName(int index)
{
    // Index 0..11 gives the current language's full month name; anything else, such as -1 for
    // nothing chosen, gives an empty text.
    return index >= 0 && index <= 11
               ? Languages::instance().locale().monthName(index + 1, QLocale::LongFormat)
               : QString();
}

QString weekdayName(int index)
{
    // Index 0 is Monday, since QLocale::dayName counts Monday as 1.
    return index >= 0 && index <= 6
               ? Languages::instance().locale().dayName(index + 1, QLocale::LongFormat)
               : QString();
}

// An hour and minute as typed, "00" for an empty minute.
QString typedTime(const QString& hour, const QString& minute)
{
    return hour + u':' + (minute.isEmpty() ? QStringLiteral("00") : minute);
}

// Built from the rule ReadRecurrenceRule would store, so the summary shows only what gets written.
// The name-day preset always reads as annually, because its yearly rule is made at finish.
QString recurrenceText(const WizardInput& in, std::optional<TodoKind> kind)
{
    if (in.preset == WizardPreset::NameDay)
        return ConstText(u"SXZirpaAnnually");
    const tism rule = ReadRecurrenceRule(in);
    const RecurrenceKind type = recurrenceOf(rule);
    if (type == RecurrenceKind::None)
        return QStringLiteral("---");
    // Interval phrases name the two ends of the range and carry no time of day.
    if (kind == TodoKind::Interval) {
        switch (type) {
        case RecurrenceKind::Weekly:
        case RecurrenceKind::EveryTwoWeeks:
            return ConstText(type == RecurrenceKind::Weekly ? u"SXZirpaOnEveryWeekBetween"
                                                            : u"SXZirpaOnEvery2WeekBetween",
                             {weekdayName(in.firstWeekday), weekdayName(in.lastWeekday)});
        case RecurrenceKind::Monthly:
            return ConstText(u"SXZirpaOnEveryMonthBetween", {in.firstMonthDay, in.lastMonthDay});
        default:
            return ConstText(u"SXZirpaOnEveryYearBetweenMDMD",
                             {monthName(in.firstMonth), in.firstYearDay, monthName(in.lastMonth),
                              in.lastYearDay});
        }
    }
    // Kind 1 has no time of day: its phrases leave the time and its suffix out.
    const bool timed = kind == TodoKind::AtMoment;
    const QString time = timed ? typedTime(in.hour, in.minute) : QString();
    // Without a time the constant's time slot stays empty. Removing " -kor" before "-kor" also
    // takes the blank in front of the suffix, and simplified() collapses any doubled blank left
    // over.
    auto withTime = [timed](const char16_t* constant, const QStringList& values) {
        QString text = ConstText(constant, values);
        if (!timed)
            text.replace(QStringLiteral(" -kor"), QString())
                .replace(QStringLiteral("-kor"), QString());
        return text.simplified();
    };
    const QString weekdays = WeekdayListText(in.weekdays);
    switch (type) {
    case RecurrenceKind::EveryDay:
        // A daily rule needs no day list; only an AtMoment to-do appends the typed time.
        return ConstText(u"SXZirpaEveryDay") + (timed ? u' ' + time : QString());
    case RecurrenceKind::Weekdays:
        // Weekday and weekly rules share the weekly phrase and differ in the day-list wording and
        // the two-weekly constant.
        return withTime(u"SXZirpaOnEveryWeekAt", {time}) + u' ' +
               ConstText(u"SXZirpaOnTheseDays") + u' ' + weekdays;
    case RecurrenceKind::Weekly:
    case RecurrenceKind::EveryTwoWeeks:
        return withTime(type == RecurrenceKind::Weekly ? u"SXZirpaOnEveryWeekAt"
                                                       : u"SXZirpaOnEvery2WeekAt",
                        {time}) +
               u' ' + ConstText(u"SXZirpaOnThisDay") + u' ' + weekdays;
    case RecurrenceKind::Monthly:
        return withTime(u"SXZirpaOnEveryMonthAt", {in.monthlyDay, time});
    case RecurrenceKind::Yearly:
        return withTime(u"SXZirpaOnEveryYearGivenMonthDayAt",
                        {monthName(in.yearlyMonth), in.yearlyDay, time});
    case RecurrenceKind::None:
        break;
    }
    return QStringLiteral("---");
}

QString alertText(const WizardInput& in, std::optional<TodoKind> kind,
                  const WizardSummaryNames& names)
{
    const QString dashes = QStringLiteral("---");
    // A program run is started, not announced; a to-do without a date has no alert.
    if (in.preset == WizardPreset::ProgramRun || kind == TodoKind::Anytime)
        return dashes;
    // The alert time as typed, with an empty minute shown as 00, used by the day-before phrases.
    const QString at = typedTime(in.alertHour, in.alertMinute);
    switch (in.alert) {
    case WizardAlertChoice::AtMoment:
        return ConstText(u"SXZirpaAtMoment");
    case WizardAlertChoice::Before:
        // The unit name comes from the caller's list by lead unit index; an index outside it gives
        // an empty name, as QStringList::value returns a default string.
        return in.leadNumber + u' ' + names.leadUnits.value(in.leadUnit);
    case WizardAlertChoice::OnTheDay:
        return ConstText(u"SXZirpaOnThatDayAt",
                         {in.alertHour, in.alertMinute.isEmpty() ? QStringLiteral("00")
                                                                 : in.alertMinute});
    case WizardAlertChoice::DayBefore:
        // Only the exact text "1" takes the singular phrase; "01" takes the plural one.
        return in.daysBefore == u"1"
                   ? ConstText(u"SXZirpa1DayBeforeAt", {at})
                   : ConstText(u"SXZirpaXDaysBefore", {in.daysBefore}) + u' ' + at;
    case WizardAlertChoice::None:
        break;
    }
    return dashes;
}

} // namespace

std::optional<TodoKind> PresetKind(WizardPreset preset)
{
    switch (preset) {
    case WizardPreset::NameDay:
        return TodoKind::OnDay;
    case WizardPreset::Event:
    case WizardPreset::ProgramRun:
        return TodoKind::AtMoment;
    case WizardPreset::Deadline:
        return TodoKind::UntilDeadline;
    case WizardPreset::Note:
        return TodoKind::Anytime;
    case WizardPreset::Todo:
        break;
    }
    return std::nullopt;
}

std::optional<TodoKind> WizardKind(const WizardInput& input)
{
    if (const auto fixed = PresetKind(input.preset))
        return fixed;
    return todoKindOf(input.kind);
}

bool PresetHasDuration(WizardPreset preset)
{
    // SummarizeWizard shows dashes for the duration of these two presets.
    return preset != WizardPreset::Note && preset != WizardPreset::ProgramRun;
}

WizardInput DefaultWizardInput(WizardPreset preset, DateTimeValue now)
{
    // Starts every date at today; the interval runs from today to tomorrow, so a fresh
    // non-recurring interval already passes page3Valid, and the next-alert panel starts at now.
    WizardInput in;
    in.preset = preset;
    const QDate today = dtv::toDate(now);
    in.day = today;
    in.firstDay = today;
    in.lastDay = today.addDays(1);
    in.nextAlertDay = today;
    in.nextAlertTime = dtv::toTime(now);
    return in;
}

void ApplyPresetMoment(WizardInput& input, DateTimeValue start, int durationMinutes)
{
    // The duration is always applied; day and time are set only when start gives a valid date,
    // otherwise the defaults stay.
    std::tie(input.duration, input.durationUnit) = DurationInUnits(durationMinutes);
    const QDate day = dtv::toDate(start);
    if (!day.isValid())
        return;
    const QTime time = dtv::toTime(start);
    input.day = day;
    input.hour = QString::number(time.hour());
    input.minute = QString::number(time.minute());
}

WizardInput WizardInputFromRecord(const TodoRecord& r, WizardPreset preset, DateTimeValue now)
{
    // Starts from the defaults, so any field missing or null in the record keeps its default
    // value.
    WizardInput in = DefaultWizardInput(preset, now);
    if (preset == WizardPreset::ProgramRun)
        in.run = r.run.value_or(QString());
    else
        in.leiras = r.leiras.value_or(QString());
    in.ugyintezo = r.ugyintezo.value_or(QString());
    std::tie(in.duration, in.durationUnit) = DurationInUnits(r.duration.value_or(0));
    in.category = r.kategoria.value_or(-1);
    // Only exactly 5 counts, the value writeRow stores for a very important to-do.
    in.veryImportant = r.prioritas == kVeryImportant;

    // A null or unknown tip leaves kind -1, which keeps page 2 invalid unless the preset fixes a
    // kind.
    const std::optional<TodoKind> kind = todoKindOf(r.tip ? int(*r.tip) : -1);
    in.kind = kind ? int(*kind) : -1;

    if (kind) {
        // A missing or invalid stored day falls back to the default day, today.
        const QDate from = dayOr(r.datum_tol, in.day);
        switch (*kind) {
        case TodoKind::AtMoment: {
            const QTime time = timeOr(r.ido_tol);
            in.day = from;
            in.hour = QString::number(time.hour());
            in.minute = QString::number(time.minute());
            break;
        }
        case TodoKind::OnDay:
        case TodoKind::FromDay:
            in.day = from;
            break;
        case TodoKind::UntilDeadline:
            in.day = dayOr(r.datum_ig, in.day);
            break;
        case TodoKind::Interval:
            in.firstDay = dayOr(r.datum_tol, in.firstDay);
            in.lastDay = dayOr(r.datum_ig, in.lastDay);
            break;
        case TodoKind::Anytime:
            break;
        }
    }

    // Recurrence: only the kinds whose date page offers it read the rule.
    const tism& rule = r.rule;
    const RecurrenceKind type = recurrenceOf(rule);
    // A rule both sheets know, such as weekly, goes to the sheet the kind uses. Daily and weekday
    // rules of an interval, and any rule of other kinds, are not loaded.
    if (const auto rule1 = firstSheetRule(type); rule1 && recursOnFirstSheet(kind)) {
        in.recurring = true;
        in.rule1 = *rule1;
        switch (type) {
        case RecurrenceKind::Weekdays:
            in.weekdays = rule.hn;
            break;
        case RecurrenceKind::Weekly:
        case RecurrenceKind::EveryTwoWeeks:
            // A weekly rule stores one weekday 1..7, which becomes the single ticked day; a null
            // or out-of-range one ticks none.
            if (const int day = listIndex(rule.ism_hetnap, 7); day >= 0)
                in.weekdays[size_t(day)] = true;
            break;
        case RecurrenceKind::Monthly:
            in.monthlyDay = numberText(rule.ism_nap);
            break;
        case RecurrenceKind::Yearly:
            in.yearlyMonth = listIndex(rule.ism_ho, 12);
            in.yearlyDay = numberText(rule.ism_nap);
            break;
        default:
            break;
        }
    } else if (const auto rule2 = secondSheetRule(type); rule2 && kind == TodoKind::Interval) {
        in.recurring2 = true;
        in.rule2 = *rule2;
        switch (*rule2) {
        case WizardInput::Weekly2:
        case WizardInput::EveryTwoWeeks2:
            in.firstWeekday = listIndex(rule.ism_hetnap, 7);
            in.lastWeekday = listIndex(rule.ism_hetnap_ig, 7);
            break;
        case WizardInput::Monthly2:
            in.firstMonthDay = numberText(rule.ism_nap);
            in.lastMonthDay = numberText(rule.ism_nap_ig);
            break;
        case WizardInput::Yearly2:
            in.firstMonth = listIndex(rule.ism_ho, 12);
            in.lastMonth = listIndex(rule.ism_ho_ig, 12);
            in.firstYearDay = numberText(rule.ism_nap);
            in.lastYearDay = numberText(rule.ism_nap_ig);
            break;
        }
    }

    const AlertKind alert = alertKindOf(r.alert_tip);
    const int lead = r.alert_elotte.value_or(0);
    switch (alert) {
    case AlertKind::MinutesBefore:
        // A zero lead is the at-the-moment alert, as writeAlert stores it. Any other lead is split
        // by LeadInUnits, so 120 minutes gives unit 1 and count 2, that is 2 hours.
        if (lead != 0) {
            in.alert = WizardAlertChoice::Before;
            const auto [unit, count] = LeadInUnits(lead);
            in.leadUnit = unit;
            in.leadNumber = QString::number(count);
        } else {
            in.alert = WizardAlertChoice::AtMoment;
        }
        break;
    case AlertKind::OnTheDay:
    case AlertKind::DaysBefore: {
        in.alert = alert == AlertKind::OnTheDay ? WizardAlertChoice::OnTheDay
                                                : WizardAlertChoice::DayBefore;
        // A null alert time reads as midnight, giving hour "0" and minute "0".
        const QTime time = timeOr(r.alert_ido);
        in.alertHour = QString::number(time.hour());
        in.alertMinute = QString::number(time.minute());
        if (alert == AlertKind::DaysBefore)
            in.daysBefore = QString::number(r.alert_nappalelotte.value_or(1));
        break;
    }
    case AlertKind::None:
        break;
    }
    // The next-alert panel appears once the alert has gone off; its moment is ticked only for a
    // non-zero value that dtv::isSane accepts.
    if (r.alert_volt.value_or(false)) {
        in.nextAlertShown = true;
        const std::optional<DateTimeValue> next = r.alert_next;
        if (next && *next != 0 && dtv::isSane(*next)) {
            in.nextAlertOn = true;
            in.nextAlertDay = dtv::toDate(*next);
            in.nextAlertTime = dtv::toTime(*next);
        }
    }
    return in;
}

std::pair<QString, int> DurationInUnits(int minutes)
{
    // Zero gives an empty count, which the summary shows as dashes.
    if (minutes == 0)
        return {QString(), 0};
    // Tries days, then hours: 2880 gives "2" days, 120 gives "2" hours, and 90 stays "90" minutes.
    for (int unit = 2; unit >= 1; --unit) {
        if (minutes % kDurationUnitMinutes[unit] == 0)
            return {QString::number(minutes / kDurationUnitMinutes[unit]), unit};
    }
    return {QString::number(minutes), 0};
}

int DurationMinutes(const WizardInput& input)
{
    bool ok = false;
    const int count = input.duration.toInt(&ok);
    const int unit = std::clamp(input.durationUnit, 0, 2);
    // Example: "3" with unit 1 gives 180 minutes. Text that is not a number gives 0, and an
    // out-of-range unit is clamped to 0..2.
    return ok ? count * kDurationUnitMinutes[unit] : 0;
}

int NextPage(WizardPreset preset, std::optional<TodoKind> kind, int page)
{
    // The preset's fixed kind overrides the passed one, so an Event reaches the alert page
    // whatever kind was last chosen.
    if (const auto fixed = PresetKind(preset))
        kind = fixed;
    // A result equal to page means there is no further page in that direction.
    switch (page) {
    case 1:
        switch (preset) {
        case WizardPreset::Todo:
            return 2;
        case WizardPreset::NameDay:
            return 4; // a name day is a whole day every year: no kind, no date
        case WizardPreset::Event:
        case WizardPreset::Deadline:
        case WizardPreset::ProgramRun:
            return 3;
        case WizardPreset::Note:
            return page; // a note is finished from its first page
        }
        return page;
    case 2:
        // Anytime has no dates and no alert, so pages 3 and 4 are skipped.
        return kind == TodoKind::Anytime ? 5 : 3;
    case 3:
        return preset == WizardPreset::ProgramRun ? 5 : 4; // a program runs at its moment
    case 4:
        return 5;
    default:
        return page;
    }
}

int PreviousPage(WizardPreset preset, std::optional<TodoKind> kind, int page)
{
    if (const auto fixed = PresetKind(preset))
        kind = fixed;
    switch (page) {
    case 5:
        if (preset == WizardPreset::Note)
            return 1;
        if (preset == WizardPreset::ProgramRun)
            return 3;
        return kind == TodoKind::Anytime ? 2 : 4;
    case 4:
        return preset == WizardPreset::NameDay ? 1 : 3;
    case 3:
        return preset == WizardPreset::Todo ? 2 : 1;
    case 2:
        return 1;
    default:
        return page;
    }
}

QString DatePageHeading(WizardPreset preset, std::optional<TodoKind> kind)
{
    if (preset == WizardPreset::ProgramRun)
        return ConstText(u"SXZirpaW3TimeOfRunning");
    if (kind == TodoKind::OnDay)
        return ConstText(u"SXZirpaW3DayOfTodo");
    if (kind == TodoKind::UntilDeadline)
        return ConstText(u"SXZirpaW3DeadlineOfTodo");
    if (kind == TodoKind::FromDay)
        return ConstText(u"SXZirpaW3TodoASAP");
    // Every other case, including AtMoment, Interval, Anytime and no kind, gets the event heading.
    return ConstText(u"SXZirpaW3TimeOfEvent");
}

WizardValidity ValidateWizardPages(const WizardInput& input, int currentYear)
{
    const std::optional<TodoKind> kind = WizardKind(input);
    WizardValidity v;
    // The first page needs a non-blank run for a program run, and a non-blank description
    // otherwise.
    v.page1 = input.preset == WizardPreset::ProgramRun ? !input.run.trimmed().isEmpty()
                                                       : !input.leiras.trimmed().isEmpty();
    v.page2 = kind.has_value();
    // Pages 3 and 4 are valid only once a kind is known, since their checks depend on it.
    v.page3 = v.page2 && page3Valid(input, kind, currentYear);
    v.page4 = v.page2 && page4Valid(input, kind);
    return v;
}

tism ReadRecurrenceRule(const WizardInput& in)
{
    // Starts as no recurrence; any kind and sheet combination not handled below keeps it.
    tism rule;
    rule.ism_tip = int(RecurrenceKind::None);
    const std::optional<TodoKind> kind = WizardKind(in);
    if (recursOnFirstSheet(kind) && in.recurring) {
        const RecurrenceKind type = recurrenceOf(in.rule1);
        rule.ism_tip = int(type);
        switch (type) {
        case RecurrenceKind::EveryDay:
            // Every day is stored as all seven weekday flags set.
            rule.hn.fill(true);
            break;
        case RecurrenceKind::Weekdays:
            rule.hn = in.weekdays;
            break;
        case RecurrenceKind::Weekly:
        case RecurrenceKind::EveryTwoWeeks:
            // Example: Monday and Wednesday ticked store Wednesday, ism_hetnap 3, with only that
            // flag set.
            for (int d = 6; d >= 0; --d) {
                if (in.weekdays[size_t(d)]) {
                    rule.ism_hetnap = d + 1; // the highest-numbered checked day
                    rule.hn[size_t(d)] = true;
                    break;
                }
            }
            break;
        case RecurrenceKind::Monthly:
            // Text that is not a number is stored as null.
            rule.ism_nap = number(in.monthlyDay);
            break;
        case RecurrenceKind::Yearly:
            rule.ism_ho = fromListIndex(in.yearlyMonth);
            rule.ism_nap = number(in.yearlyDay);
            break;
        case RecurrenceKind::None:
            break;
        }
    } else if (kind == TodoKind::Interval && in.recurring2) {
        const RecurrenceKind type = recurrenceOf(in.rule2);
        rule.ism_tip = int(type);
        switch (type) {
        case RecurrenceKind::Weekly:
        case RecurrenceKind::EveryTwoWeeks:
            rule.ism_hetnap = fromListIndex(in.firstWeekday);
            rule.ism_hetnap_ig = fromListIndex(in.lastWeekday);
            break;
        case RecurrenceKind::Monthly:
            rule.ism_nap = number(in.firstMonthDay);
            rule.ism_nap_ig = number(in.lastMonthDay);
            break;
        case RecurrenceKind::Yearly:
            rule.ism_ho = fromListIndex(in.firstMonth);
            rule.ism_ho_ig = fromListIndex(in.lastMonth);
            rule.ism_nap = number(in.firstYearDay);
            rule.ism_nap_ig = number(in.lastYearDay);
            break;
        default:
            break;
        }
    }
    return rule;
}

WizardSpan ComputeWizardSpan(const WizardInput& in, DateTimeValue now)
{
    WizardSpan span;
    const std::optional<TodoKind> kind = WizardKind(in);
    // 0 means no moment; with no kind both ends stay 0.
    if (!kind)
        return span;
    const tism rule = ReadRecurrenceRule(in);
    // A recurring to-do spans its first occurrence from now on. Its time is the typed one for
    // AtMoment with a numeric hour, else the day's end. When no occurrence falls before
    // RecurrenceHorizon, both ends stay 0.
    if (recurrenceOf(rule) != RecurrenceKind::None) {
        const DateTimeValue time = kind == TodoKind::AtMoment && number(in.hour)
                                       ? timeOf(in)
                                       : dtv::kEndOfDay;
        QVector<Ttolig> first;
        ComputeOccurrences(first, int(*kind), true, time, true, now, RecurrenceHorizon(now), rule);
        if (!first.isEmpty()) {
            const Ttolig& o = first.first();
            span.start = *o.datum_tol + *o.ido_tol;
            span.end = *o.datum_ig + *o.ido_ig;
        }
        return span;
    }
    // Without recurrence the span comes from the typed day, which is 0 when it is not a valid
    // date.
    const DateTimeValue day = in.day.isValid() ? dtv::fromDate(in.day) : 0;
    switch (*kind) {
    case TodoKind::AtMoment:
        // An AtMoment to-do starts and ends at the same instant.
        span.start = span.end = day + timeOf(in);
        break;
    case TodoKind::OnDay:
        span.start = day;
        span.end = day + dtv::kEndOfDay;
        break;
    // A deadline has only an end, at the last moment of its day; FromDay below has only a start.
    case TodoKind::UntilDeadline:
        span.end = day + dtv::kEndOfDay;
        break;
    case TodoKind::FromDay:
        span.start = day;
        break;
    case TodoKind::Interval:
        span.start = in.firstDay.isValid() ? dtv::fromDate(in.firstDay) : 0;
        span.end = in.lastDay.isValid() ? dtv::fromDate(in.lastDay) + dtv::kEndOfDay : 0;
        break;
    case TodoKind::Anytime:
        break;
    }
    return span;
}

int LeadUnitMinutes(int unit)
{
    // An unknown unit counts as minutes.
    return unit >= 0 && unit <= 4 ? kLeadMinutes[unit] : 1;
}

std::pair<int, int> LeadInUnits(int minutes)
{
    // The largest unit that divides the lead wins, checked from 31 days down to hours: 1440 gives
    // one day, 10080 one week, 90 stays 90 minutes, and 0 gives zero minutes.
    for (int unit = 4; unit >= 1; --unit) {
        if (minutes != 0 && minutes % kLeadMinutes[unit] == 0)
            return {unit, minutes / kLeadMinutes[unit]};
    }
    return {0, minutes};
}

QString WeekdayListText(const std::array<bool, 7>& weekdays)
{
    QStringList names;
    // Ticked days in order from Monday, joined by comma and blank; none ticked gives an empty
    // text.
    for (int d = 0; d < 7; ++d) {
        if (weekdays[size_t(d)])
            names << weekdayName(d);
    }
    return names.join(QStringLiteral(", "));
}

WizardSummary SummarizeWizard(const WizardInput& in, const WizardSummaryNames& names,
                              DateTimeValue now)
{
    const QString dashes = QStringLiteral("---");
    // Each empty or absent value shows as three dashes.
    auto orDashes = [&](const QString& text) { return text.isEmpty() ? dashes : text; };
    const std::optional<TodoKind> kind = WizardKind(in);
    WizardSummary s;
    s.leiras =
        in.preset == WizardPreset::ProgramRun ? ProgramRunDescription(in.run) : orDashes(in.leiras);
    s.kategoria = names.category;
    s.ugyintezo = orDashes(in.ugyintezo);
    const auto duration = number(in.duration);
    const char16_t* const units[] = {u"SSajatunitMinutes", u"SSajatunitHours", u"SSajatunitDays"};
    // Shown only for presets with a duration and a count of at least 1: "2" with unit 1 reads 2
    // followed by the hours constant.
    s.duration = PresetHasDuration(in.preset) && duration && *duration >= 1
                     ? QString::number(*duration) + u' ' +
                           ConstText(units[std::clamp(in.durationUnit, 0, 2)])
                     : dashes;
    s.prioritas =
        ConstText(in.veryImportant ? u"SXZirpaVeryImportant" : u"SXZirpaNotImportant");
    // The kind's constant is found by a name ending in the kind's number.
    s.tipus = kind ? ConstText(QStringLiteral("SXZirpaTodoTip%1").arg(int(*kind))) : dashes;
    s.ism = recurrenceText(in, kind);

    const WizardSpan span = ComputeWizardSpan(in, now);
    // A name day shows no date, only the name-day phrase and a fixed time: midnight for the start
    // and the day's end for the end.
    auto moment = [&](DateTimeValue value, DateTimeValue nameDayTime) {
        if (value == 0)
            return dashes;
        // A name day recurs every year: its day is no single date worth showing.
        if (in.preset == WizardPreset::NameDay)
            return ConstText(u"SXZirpaDayOfNameDay") + u' ' +
                   FormatLocalDateTime(ConstText(u"SSajatunitDTShortTime"), nameDayTime);
        return FormatLocalDateTime(ConstText(u"SSajatunitDTShortDate") + u' ' +
                                       ConstText(u"SSajatunitDTShortTime"),
                                   value);
    };
    s.tol = moment(span.start, 0.0);
    s.ig = moment(span.end, dtv::kEndOfDay);
    s.alert = alertText(in, kind, names);
    return s;
}

WizardValues WizardValuesFromInput(const WizardInput& in, const WizardFinishContext& context,
                                   DateTimeValue now)
{
    WizardValues v;
    // The id, category name, sound and whether the date page was shown come from the caller's
    // context, not from the pages.
    v.todoId = context.todoId;
    v.preset = in.preset;
    v.leiras = in.leiras;
    v.run = in.run;
    v.ugyintezo = in.ugyintezo;
    v.durationMinutes = DurationMinutes(in);
    v.veryImportant = in.veryImportant;
    v.categoryName = context.categoryName;
    v.sound = context.sound;
    const std::optional<TodoKind> kind = WizardKind(in);
    v.kind = kind ? int(*kind) : -1;
    v.datePageShown = context.datePageShown;
    const WizardSpan span = ComputeWizardSpan(in, now);
    v.spanStart = span.start;
    v.spanEnd = span.end;
    v.rule = ReadRecurrenceRule(in);
    v.alert = in.alert;
    // These read text with toInt, so anything not a number gives 0: an empty lead count gives a
    // zero lead, and an empty days-before gives 0 days.
    v.alertLeadMinutes = in.leadNumber.toInt() * LeadUnitMinutes(in.leadUnit);
    v.alertDaysBefore = in.daysBefore.toInt();
    v.alertTime = dtv::encodeTime(in.alertHour.toInt(), in.alertMinute.toInt());
    v.nextAlertPanelShown = in.nextAlertShown;
    // The next alert is set only when its panel was shown and ticked; a shown but unticked panel
    // leaves it empty, which writeAlert stores as null.
    if (in.nextAlertShown && in.nextAlertOn)
        v.nextAlert = dtv::fromDate(in.nextAlertDay) + dtv::fromTime(in.nextAlertTime);
    return v;
}
