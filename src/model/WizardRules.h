#pragma once

#include "common/DateTimeValue.h"
#include "model/Recurrence.h"
#include "model/TodoKind.h"
#include "model/WizardFinish.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <optional>
#include <utility>

struct TodoRecord;

// The to-do wizard's controls as plain values: what the pages say, before
// anything is read as a number. The dialog copies it into its controls and
// back; the rules below decide validity, the page order, the recurrence rule,
// the time span and the summary from it alone. The sound is not in it: the
// sound component loads and stores its own field.
struct WizardInput
{
    WizardPreset preset = WizardPreset::Todo;

    // Description page.
    QString leiras;
    QString run;
    QString ugyintezo;
    QString duration;     // as typed
    int durationUnit = 0; // 0 minutes, 1 hours, 2 days
    qint64 category = -1; // the chosen category's id, -1 for "- nincs megadva -"
    bool veryImportant = false;

    // Kind page: the selected kind button, which is a TodoKind; -1 for none.
    // Read it through WizardKind, which also knows the kinds presets fix.
    int kind = -1;

    // Date page, kinds 0 to 3.
    QDate day;
    QString hour, minute;
    bool recurring = false;
    enum Rule1 : int { EveryDay = 0, Weekdays, Weekly, EveryTwoWeeks, Monthly, Yearly };
    Rule1 rule1 = EveryDay;
    std::array<bool, 7> weekdays{};
    QString monthlyDay;
    int yearlyMonth = -1; // 0 January .. 11 December, -1 none
    QString yearlyDay;

    // Date page, kind 4.
    QDate firstDay, lastDay;
    bool recurring2 = false;
    enum Rule2 : int { Weekly2 = 0, EveryTwoWeeks2, Monthly2, Yearly2 };
    Rule2 rule2 = Monthly2;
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
    // The next-alert panel: shown only once an alert of the to-do has appeared,
    // because from then on the next alert is set here rather than computed.
    bool nextAlertShown = false;
    bool nextAlertOn = false;
    QDate nextAlertDay;
    QTime nextAlertTime;

    bool operator==(const WizardInput&) const = default;
};

// The kind a preset fixes; nothing for Todo, whose kind is chosen on page 2.
[[nodiscard]] std::optional<TodoKind> PresetKind(WizardPreset preset);
// The kind a preset fixes, or the selected one; nothing while none is selected.
[[nodiscard]] std::optional<TodoKind> WizardKind(const WizardInput& input);
// Notes and program runs take no duration.
[[nodiscard]] bool PresetHasDuration(WizardPreset preset);

// The pages of a new to-do: calendars on today, an interval ending tomorrow,
// the next-alert pickers at the current moment.
[[nodiscard]] WizardInput DefaultWizardInput(WizardPreset preset, DateTimeValue now);
// A new to-do from cells chosen in the day or week grid: their day, start and length.
void ApplyPresetMoment(WizardInput& input, DateTimeValue start, int durationMinutes);
// A stored to-do as the pages show it, over the defaults of DefaultWizardInput.
// A field that is null or no moment in the calendar keeps its default, so a
// broken date opens on today and the to-do can still be changed.
[[nodiscard]] WizardInput WizardInputFromRecord(const TodoRecord& record, WizardPreset preset,
                                                DateTimeValue now);

// A number of minutes in the largest unit that divides it: (text, unit) with
// unit 0 minutes, 1 hours, 2 days; nothing typed for 0.
[[nodiscard]] std::pair<QString, int> DurationInUnits(int minutes);
// The typed duration in minutes; 0 when it is no number.
[[nodiscard]] int DurationMinutes(const WizardInput& input);

inline constexpr int kWizardPageCount = 5;
// The page Next (or a click on a kind, which advances at once) leads to from
// page 1..5; the page itself when there is none. A kind the preset fixes wins
// over the one given.
[[nodiscard]] int NextPage(WizardPreset preset, std::optional<TodoKind> kind, int page);
// The page Back leads to; the page itself on page 1.
[[nodiscard]] int PreviousPage(WizardPreset preset, std::optional<TodoKind> kind, int page);
// The heading of the date page.
[[nodiscard]] QString DatePageHeading(WizardPreset preset, std::optional<TodoKind> kind);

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

// The long names of the checked weekdays, Monday first, joined by ", ".
[[nodiscard]] QString WeekdayListText(const std::array<bool, 7>& weekdays);

// The texts the summary takes from the window's own lists, as they read in
// the current language: the chosen category item and the five lead units.
struct WizardSummaryNames
{
    QString category;
    QStringList leadUnits;
};

// The value labels of the summary page, "---" where there is no value.
struct WizardSummary
{
    QString leiras, kategoria, ugyintezo, duration, prioritas, tipus, ism, tol, ig, alert;
    // In the order of the page's labels, Lleiras to Lalert.
    [[nodiscard]] std::array<QString, 10> labels() const
    {
        return {leiras, kategoria, ugyintezo, duration, prioritas, tipus, ism, tol, ig, alert};
    }
};
[[nodiscard]] WizardSummary SummarizeWizard(const WizardInput& input,
                                            const WizardSummaryNames& names, DateTimeValue now);

// What a showing of the wizard adds to its input for the finish.
struct WizardFinishContext
{
    qint64 todoId = -1;
    bool datePageShown = false;
    std::optional<QString> categoryName; // the chosen item's text; nothing for none
    QByteArray sound;                    // empty: no sound
};
// The values the finish writes, with the span and the first occurrence from now.
[[nodiscard]] WizardValues WizardValuesFromInput(const WizardInput& input,
                                                 const WizardFinishContext& context,
                                                 DateTimeValue now);
