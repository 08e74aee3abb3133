#include "model/WizardRules.h"

#include <optional>

namespace {

constexpr int kLeadMinutes[] = {1, 60, 1440, 10080, 44640};

std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && !text.trimmed().isEmpty() ? std::optional<int>(n) : std::nullopt;
}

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

bool page3Valid(const WizardInput& in, int kind, int year)
{
    if (kind == 0 && !validHourMinute(in.hour, in.minute))
        return false;
    if (kind == 4 && !in.recurring2 && !(in.lastDay > in.firstDay))
        return false;
    if ((kind == 0 || kind == 1) && in.recurring) {
        switch (in.rule1) {
        case WizardInput::EveryDay:
            break;
        case WizardInput::Weekdays:
            if (checkedWeekdays(in) < 1)
                return false;
            break;
        case WizardInput::Weekly:
        case WizardInput::EveryTwoWeeks:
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
        default:
            return false;
        }
    }
    if (kind == 4 && in.recurring2) {
        switch (in.rule2) {
        case WizardInput::Weekly2:
        case WizardInput::EveryTwoWeeks2:
            if (in.firstWeekday < 0 || in.lastWeekday < 0 || in.firstWeekday >= in.lastWeekday)
                return false;
            break;
        case WizardInput::Monthly2:
            if (!validDayOfMonth(in.firstMonthDay) || !validDayOfMonth(in.lastMonthDay) ||
                *number(in.firstMonthDay) >= *number(in.lastMonthDay))
                return false;
            break;
        case WizardInput::Yearly2: {
            const auto first = dayInYear(year, in.firstMonth, in.firstYearDay);
            const auto last = dayInYear(year, in.lastMonth, in.lastYearDay);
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

bool page4Valid(const WizardInput& in, int kind)
{
    if (kind == 5)
        return true;
    switch (in.alert) {
    case WizardAlertChoice::None:
        return true;
    case WizardAlertChoice::AtMoment:
        return kind == 0;
    case WizardAlertChoice::Before:
        return kind == 0 && number(in.leadNumber).has_value() && in.leadUnit >= 0 &&
               in.leadUnit <= 4;
    case WizardAlertChoice::OnTheDay:
        return validHourMinute(in.alertHour, in.alertMinute);
    case WizardAlertChoice::DayBefore: {
        const auto days = number(in.daysBefore);
        return validHourMinute(in.alertHour, in.alertMinute) && days && *days > 0;
    }
    }
    return false;
}

DateTimeValue timeOf(const WizardInput& in)
{
    const auto h = number(in.hour);
    const auto m = number(in.minute);
    return dtv::encodeTime(h.value_or(0), m.value_or(0));
}

} // namespace

int WizardKind(const WizardInput& input)
{
    switch (input.preset) {
    case WizardPreset::NameDay:
        return 1;
    case WizardPreset::Event:
    case WizardPreset::ProgramRun:
        return 0;
    case WizardPreset::Deadline:
        return 2;
    case WizardPreset::Note:
        return 5;
    case WizardPreset::Todo:
        break;
    }
    return input.kind;
}

WizardValidity ValidateWizardPages(const WizardInput& input, int currentYear)
{
    const int kind = WizardKind(input);
    WizardValidity v;
    v.page1 = input.preset == WizardPreset::ProgramRun ? !input.run.trimmed().isEmpty()
                                                       : !input.leiras.trimmed().isEmpty();
    v.page2 = kind >= 0 && kind <= 5;
    v.page3 = v.page2 && page3Valid(input, kind, currentYear);
    v.page4 = v.page2 && page4Valid(input, kind);
    return v;
}

tism ReadRecurrenceRule(const WizardInput& in)
{
    tism rule;
    rule.ism_tip = 0;
    const int kind = WizardKind(in);
    if ((kind == 0 || kind == 1) && in.recurring) {
        switch (in.rule1) {
        case WizardInput::EveryDay:
            rule.ism_tip = 1;
            rule.hn.fill(true);
            break;
        case WizardInput::Weekdays:
            rule.ism_tip = 2;
            rule.hn = in.weekdays;
            break;
        case WizardInput::Weekly:
        case WizardInput::EveryTwoWeeks:
            rule.ism_tip = in.rule1 == WizardInput::Weekly ? 3 : 4;
            for (int d = 6; d >= 0; --d) {
                if (in.weekdays[size_t(d)]) {
                    rule.ism_hetnap = d + 1; // the highest-numbered checked day
                    rule.hn[size_t(d)] = true;
                    break;
                }
            }
            break;
        case WizardInput::Monthly:
            rule.ism_tip = 5;
            rule.ism_nap = number(in.monthlyDay);
            break;
        case WizardInput::Yearly:
            rule.ism_tip = 6;
            rule.ism_ho = in.yearlyMonth >= 0 ? std::optional(in.yearlyMonth + 1) : std::nullopt;
            rule.ism_nap = number(in.yearlyDay);
            break;
        default:
            break;
        }
    } else if (kind == 4 && in.recurring2) {
        switch (in.rule2) {
        case WizardInput::Weekly2:
        case WizardInput::EveryTwoWeeks2:
            rule.ism_tip = in.rule2 == WizardInput::Weekly2 ? 3 : 4;
            rule.ism_hetnap =
                in.firstWeekday >= 0 ? std::optional(in.firstWeekday + 1) : std::nullopt;
            rule.ism_hetnap_ig =
                in.lastWeekday >= 0 ? std::optional(in.lastWeekday + 1) : std::nullopt;
            break;
        case WizardInput::Monthly2:
            rule.ism_tip = 5;
            rule.ism_nap = number(in.firstMonthDay);
            rule.ism_nap_ig = number(in.lastMonthDay);
            break;
        case WizardInput::Yearly2:
            rule.ism_tip = 6;
            rule.ism_ho = in.firstMonth >= 0 ? std::optional(in.firstMonth + 1) : std::nullopt;
            rule.ism_ho_ig = in.lastMonth >= 0 ? std::optional(in.lastMonth + 1) : std::nullopt;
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
    const int kind = WizardKind(in);
    const tism rule = ReadRecurrenceRule(in);
    if (rule.ism_tip.value_or(0) > 0) {
        const DateTimeValue time =
            kind == 0 ? (number(in.hour) ? timeOf(in) : dtv::kEndOfDay) : dtv::kEndOfDay;
        QVector<Ttolig> first;
        ComputeOccurrences(first, kind, true, time, true, now, RecurrenceHorizon(now), rule);
        if (!first.isEmpty()) {
            const Ttolig& o = first.first();
            span.start = *o.datum_tol + *o.ido_tol;
            span.end = *o.datum_ig + *o.ido_ig;
        }
        return span;
    }
    const DateTimeValue day = in.day.isValid() ? dtv::fromDate(in.day) : 0;
    switch (kind) {
    case 0:
        span.start = span.end = day + timeOf(in);
        break;
    case 1:
        span.start = day;
        span.end = day + dtv::kEndOfDay;
        break;
    case 2:
        span.end = day + dtv::kEndOfDay;
        break;
    case 3:
        span.start = day;
        break;
    case 4:
        span.start = in.firstDay.isValid() ? dtv::fromDate(in.firstDay) : 0;
        span.end = in.lastDay.isValid() ? dtv::fromDate(in.lastDay) + dtv::kEndOfDay : 0;
        break;
    default:
        break;
    }
    return span;
}

int LeadUnitMinutes(int unit)
{
    return unit >= 0 && unit <= 4 ? kLeadMinutes[unit] : 1;
}

std::pair<int, int> LeadInUnits(int minutes)
{
    for (int unit = 4; unit >= 1; --unit) {
        if (minutes != 0 && minutes % kLeadMinutes[unit] == 0)
            return {unit, minutes / kLeadMinutes[unit]};
    }
    return {0, minutes};
}
