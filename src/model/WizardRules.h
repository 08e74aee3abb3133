#pragma once

#include "common/DateTimeValue.h"
#include "model/Recurrence.h"
#include "model/WizardFinish.h"

#include <QDate>
#include <QString>

#include <array>

// The to-do wizard's controls as plain values: what the pages say, before
// anything is read as a number. The dialog fills it; the rules below decide
// validity, the recurrence rule and the time span from it alone.
struct WizardInput
{
    WizardPreset preset = WizardPreset::Todo;
    QString leiras;
    QString run;
    int kind = -1; // the selected kind button, -1 for none

    // Date page, kinds 0 to 3.
    QDate day;
    QString hour, minute;
    bool recurring = false;
    enum Rule1 { EveryDay = 0, Weekdays, Weekly, EveryTwoWeeks, Monthly, Yearly };
    int rule1 = EveryDay;
    std::array<bool, 7> weekdays{};
    QString monthlyDay;
    int yearlyMonth = -1; // 0 January .. 11 December, -1 none
    QString yearlyDay;

    // Date page, kind 4.
    QDate firstDay, lastDay;
    bool recurring2 = false;
    enum Rule2 { Weekly2 = 0, EveryTwoWeeks2, Monthly2, Yearly2 };
    int rule2 = Monthly2;
    int firstWeekday = -1, lastWeekday = -1; // 0 Monday .. 6 Sunday
    QString firstMonthDay, lastMonthDay;
    int firstMonth = -1, lastMonth = -1;
    QString firstYearDay, lastYearDay;

    // Alert page.
    WizardAlertChoice alert = WizardAlertChoice::None;
    QString leadNumber;
    int leadUnit = 1; // 0 minutes, 1 hours, 2 days, 3 weeks, 4 months
    QString alertHour, alertMinute;
    QString daysBefore = QStringLiteral("1");
};

// The kind a preset fixes, or the selected one.
[[nodiscard]] int WizardKind(const WizardInput& input);

struct WizardValidity
{
    bool page1 = false, page2 = false, page3 = false, page4 = false;
    [[nodiscard]] bool all() const { return page1 && page2 && page3 && page4; }
};

// currentYear decides whether 29 February exists for a yearly rule.
[[nodiscard]] WizardValidity ValidateWizardPages(const WizardInput& input, int currentYear);

[[nodiscard]] tism ReadRecurrenceRule(const WizardInput& input);

struct WizardSpan
{
    DateTimeValue start = 0; // 0: none
    DateTimeValue end = 0;
};
// The span of a one-off to-do from the date page, or the first occurrence of
// a recurring one from now on (every-second-week rules from the next match).
[[nodiscard]] WizardSpan ComputeWizardSpan(const WizardInput& input, DateTimeValue now);

// Minutes per lead unit: minute, hour, day, week, month (31 days).
[[nodiscard]] int LeadUnitMinutes(int unit);
// The unit a stored lead is shown in, and the number: the largest that divides it.
[[nodiscard]] std::pair<int, int> LeadInUnits(int minutes);
