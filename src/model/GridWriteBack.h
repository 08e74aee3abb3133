#pragma once

#include "common/DateTimeValue.h"

#include <QString>

#include <optional>

class TDM;

// An appointment of the day and week grid as it is written back to its to-do.
struct AppointmentPost
{
    qint64 todoId = -1; // -1, or a row that is gone: a new row is appended
    QString description;
    DateTimeValue start = 0;
    DateTimeValue end = 0;
    bool redBar = false;     // stored as priority 5, anything else as 3
    qint64 categoryData = 0; // above 0: the category the to-do is filed under
    bool alarmEnabled = false;
    bool done = false;
};

// Writes what the grid shows of an appointment to its row, in one
// transaction: the text, the span as a one-off to-do at a fixed moment (kind
// 0, its length in minutes, never below 0), the priority, the category when
// the appointment names one, the creation moment of an appended row, and the
// alert: computed again for the new moment while it is on and has not come,
// switched off when the grid switched it off. Returns the row's id.
qint64 PostAppointment(TDM& dm, const AppointmentPost& appointment);

// A first alert as the views' menu offers it.
struct AlertPreset
{
    int kind = 1;                         // AlertKind
    std::optional<int> minutesBefore;     // alert_elotte
    int daysBefore = 1;                   // alert_nappalelotte
    std::optional<DateTimeValue> timeOfDay; // alert_ido

    friend bool operator==(const AlertPreset&, const AlertPreset&) = default;
};

enum class AlertPresetOutcome {
    Stored,
    NoSuchTodo,
    // The to-do's kind gives the preset no moment (an alert before the start
    // of a to-do that has none): nothing is stored.
    NoMoment,
};

// Stores the preset as the to-do's first alert, not yet come, with its
// moment computed from the to-do's dates.
AlertPresetOutcome SetAlertPreset(TDM& dm, qint64 id, const AlertPreset& preset);
