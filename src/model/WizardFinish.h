#pragma once

#include "common/DateTimeValue.h"
#include "model/Recurrence.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class TDM;

// How the to-do wizard is opened.
enum class WizardPreset : int {
    Todo = 0,
    NameDay = 1,
    Event = 2,
    Deadline = 3,
    Note = 4,
    ProgramRun = 5
};

// The wizard's first-alert choices, in the order of its radio buttons.
enum class WizardAlertChoice : int {
    None = 0,
    AtMoment = 1,
    Before = 2,
    OnTheDay = 3,
    DayBefore = 4
};

// One name day of a typed first name.
struct NameDayEntry
{
    QString name;     // as the name-day table writes it
    QString dateText; // "07.26", without the principal-day mark
    int ordinal = 0;  // 0 for a name's only day, else 1..n
};

inline constexpr int kMaxNameDayEntries = 50;

// The first names in a typed text: two blanks in a row are dropped, blanks
// separate names only when there is no comma or semicolon, quotes go.
[[nodiscard]] QStringList SplitNamePieces(const QString& typed);

struct NameDayExpansion
{
    QVector<NameDayEntry> entries;
    QStringList missing;    // pieces not found in the name-day table
    bool truncated = false; // more than kMaxNameDayEntries days; the rest left out
};

// Looks the typed names up in nevnap.abs.
[[nodiscard]] NameDayExpansion ExpandNameDays(TDM& dm, const QString& typed);

// The next name day of a "MM.DD" text from today on (today itself included);
// a day the year lacks falls on the month's last day. Nothing for a text that
// is no month and day.
[[nodiscard]] std::optional<QDate> NameDayDate(const QString& dateText, const QDate& today);

// "Futtatás: backup.exe /q" for a program, "Megnyitás: jegyzet.txt" for a
// document or address: the description of a program-run to-do.
[[nodiscard]] QString ProgramRunDescription(const QString& run);

// Everything the wizard's pages say, as plain values.
struct WizardValues
{
    qint64 todoId = -1; // -1: a new to-do
    WizardPreset preset = WizardPreset::Todo;
    QString leiras; // the description, or the typed names for NameDay
    QString run;    // ProgramRun: the program, file or address
    QString ugyintezo;
    int durationMinutes = 0;
    bool veryImportant = false;
    std::optional<QString> categoryName; // nothing: "- nincs megadva -"
    QByteArray sound;                    // empty: no sound
    int kind = 0;                        // the chosen TodoKind; ignored for Note and ProgramRun
    bool datePageShown = false;
    DateTimeValue spanStart = 0; // 0: none
    DateTimeValue spanEnd = 0;
    tism rule;
    WizardAlertChoice alert = WizardAlertChoice::None;
    int alertLeadMinutes = 0;    // for Before, already in minutes
    int alertDaysBefore = 1;     // for DayBefore
    DateTimeValue alertTime = 0; // for OnTheDay and DayBefore
    // The panel of an alert that already appeared: its moment when ticked.
    bool nextAlertPanelShown = false;
    std::optional<DateTimeValue> nextAlert;
};

struct FinishResult
{
    enum class Outcome { Written, NoKnownName, RowVanished };
    Outcome outcome = Outcome::Written;
    qint64 lastId = -1;
    NameDayExpansion nameDays; // for NameDay: what the names gave
};

// Writes the to-do (or one row per name day) in one transaction: all or
// nothing. For name days, warn gets every warning (unknown names, too many
// days) before any row is written.
[[nodiscard]] FinishResult FinishWizard(TDM& dm, const WizardValues& values,
                                        const std::function<void(const QString&)>& warn = {});
