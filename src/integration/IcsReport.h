#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What an iCalendar import could not keep of an entry, or did with it, as a
// kind and the values its text shows; IcsNoteText gives the line the user
// reads in the current language.
enum class IcsNoteKind {
    Added,        // new to-do in the diary
    Updated,      // an existing to-do took the file's version
    Skipped,      // an existing to-do stayed as it was
    AlarmNotKept, // #x: the alarm's moment
    AlarmRepeatNotKept,
    LaterAlarmNotKept, // #x: the alarm's moment
    CancelledAsDone,
    CategoryCreated,          // #x: the name
    CategoryNotKept,          // #x: the name
    ChangedOccurrenceNotKept, // #x: the occurrence's date
    ClerkShortened,           // #x: the characters kept
    CountNotKept,             // #x: the number of occurrences
    ExcludedDatesNotKept,     // #x: the dates
    ExtraDatesNotKept,        // #x: the dates
    FieldNotKept,             // #x: the field's name, #y: its value
    InvalidText,
    LineUnreadable, // #x: what the reader said of the line
    NoDate,
    OtherEntriesSkipped,    // #x: how many
    PastOccurrencesLeftOut, // #x: the series' first day, #y: the first one kept
    RuleMonthEnd,
    RuleNotKept,      // #x: the rule as the file writes it
    SeriesEnded,      // #x: the series' last day
    SummaryShortened, // #x: the characters kept
    TimeNotKept,      // #x: the time that was dropped
    UidNotKept,
    UnknownZone,  // #x: the zone's name
    UntilNotKept, // #x: the series' last day
};

struct IcsNote
{
    IcsNoteKind kind;
    QStringList values;
    bool operator==(const IcsNote&) const = default;
};

// Adds the note unless the list has it already.
void AddIcsNote(QVector<IcsNote>& notes, const IcsNote& note);

// The line of a note in the current language.
[[nodiscard]] QString IcsNoteText(const IcsNote& note);
[[nodiscard]] QStringList IcsNoteTexts(const QVector<IcsNote>& notes);
