#pragma once

#include "common/DateTimeValue.h"
#include "model/AgendaLayout.h"
#include "model/ListQuery.h"
#include "model/Recurrence.h"
#include "model/TodoRecord.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

class TDM;

// A colour of the day and week grid as (red, green, blue), so that the screen
// and the printer draw from the same values without the model knowing QColor.
struct AppointmentRgb
{
    int red = 255;
    int green = 255;
    int blue = 255;

    friend bool operator==(const AppointmentRgb&, const AppointmentRgb&) = default;
};

inline constexpr AppointmentRgb kAppointmentWhite{255, 255, 255};
// The background of a to-do that may be done on any of several days.
inline constexpr AppointmentRgb kAppointmentGrey{230, 230, 230};
// The background of a future occurrence computed from a rule, not stored.
inline constexpr AppointmentRgb kAppointmentLightGreen{220, 255, 220};
// The side bar of a to-do of priority 5.
inline constexpr AppointmentRgb kAppointmentRed{255, 0, 0};

// The image the grid draws for a pending alert: index 7 of its small image list.
inline constexpr int kAppointmentBellImage = 7;

// What an appointment stands for in table todo.
enum class AppointmentState : int {
    Plain = 0,    // not a pending recurring to-do
    Stored = 1,   // the stored occurrence of a pending recurring to-do
    Computed = 2, // a future occurrence of a pending recurring to-do, not stored
};

// One item of the day and week grid. A span that crosses midnight is one
// appointment; AgendaItemOn cuts it into the part each day column shows.
struct Appointment
{
    qint64 todoId = -1;
    // The grid key is the to-do's id; otherwise the grid makes up a key that
    // is no plain number (a to-do shown more than once needs several keys).
    bool keyIsTodoId = false;
    // The grid may move, resize and edit it in place; the row is then found
    // by its key. Otherwise the row is found by todoId, and edits are refused.
    bool editable = false;
    QString description;
    DateTimeValue start = 0;
    DateTimeValue end = 0;
    bool alarmEnabled = false; // a pending first alert
    bool bellShown = false;    // alarmEnabled, and the view draws bells
    AppointmentRgb color = kAppointmentWhite;
    AppointmentRgb barColor = kAppointmentWhite;
    int picture = -1;        // index into the category pictures, -1 for none
    qint64 categoryData = 0; // only quick entry sets it: the category it files under
    bool done = false;       // drawn struck out in grey
    AppointmentState state = AppointmentState::Plain;
    DateTimeValue createdAt = 0; // Info_letrehozva
    DateTimeValue doneAt = 0;    // Info_elintezve, 0 when pending
    QString categoryName;        // Info_kategorianev
    int durationMinutes = 0;     // Info_duration: the stored length, not the drawn one

    [[nodiscard]] int stateImage() const { return bellShown ? kAppointmentBellImage : -1; }
    friend bool operator==(const Appointment&, const Appointment&) = default;
};

// What the loader needs besides the dates.
struct AppointmentOptions
{
    // Text, clerk, status and category as in the list; its order and "when"
    // filter do not apply to the calendar views.
    ListFilter filter;
    bool showAnytime = false; // setting mutat_barmikor: show kind 5 to-dos
    bool showBells = true;    // the day view, or setting mutat_alert_heti in the week view
};

// The category columns the loader joins to a to-do.
struct AppointmentCategory
{
    int picture = -1; // kategoria.kep
    QString name;     // kategoria.nev
};

// The occurrences of a to-do that can reach into firstDay .. lastDay. For a
// pending recurring to-do: its stored occurrence (state 1) and those its rule
// gives after it up to lastDay (state 2), as ListOccurrences lists them, less
// any that end long before firstDay. Otherwise its own dates (state 0).
// datesReadable false says that a date or time field holds something that is
// no moment: such a row is listed as stored but never counted on from.
[[nodiscard]] QVector<Ttolig> OccurrencesToShow(const TodoRecord& todo, QDate firstDay,
                                                QDate lastDay, bool datesReadable = true);

// The appointments of one to-do in the days firstDay .. lastDay: one per
// occurrence for kinds 0 and 1 (and a done kind 5, at its completion), one at
// 00:00 of each day the to-do may be done on for kinds 2, 3 and 4 and a
// pending kind 5. Kind 5 only with options.showAnytime. A to-do lacking a
// date its kind needs, or of a kind outside 0 .. 5, gives none.
void AppendAppointments(QVector<Appointment>& out, const TodoRecord& todo,
                        const AppointmentCategory& category, const QVector<Ttolig>& occurrences,
                        QDate firstDay, QDate lastDay, const AppointmentOptions& options);
[[nodiscard]] QVector<Appointment> AppointmentsOf(const TodoRecord& todo,
                                                  const AppointmentCategory& category,
                                                  QDate firstDay, QDate lastDay,
                                                  const AppointmentOptions& options);

// The one statement that reads the rows whose appointments can fall into
// firstDay .. lastDay (a few more, never fewer), with its bound values.
struct AppointmentsStatement
{
    QString sql;
    QVariantMap params;
};
[[nodiscard]] AppointmentsStatement BuildAppointmentsStatement(QDate firstDay, QDate lastDay,
                                                               const AppointmentOptions& options);

// Every appointment of the to-dos the filter lets through, for the days
// firstDay .. lastDay, in the order the diary returns the rows. One query
// reads the rows that can touch those days; the occurrences of recurring
// to-dos are computed from the rows it read.
[[nodiscard]] QVector<Appointment> LoadAppointments(TDM& dm, QDate firstDay, QDate lastDay,
                                                    const AppointmentOptions& options);

// The moment and length New presets from a selection of grid cells: from the
// start of the first cell to the end of the last one, except that a selection
// reaching the day's last row ends at 23:59:59. The cells are a day and a row
// of `granularity` minutes; the earlier one may come second.
struct PresetMoment
{
    DateTimeValue start = 0;
    int durationMinutes = 0;

    friend bool operator==(const PresetMoment&, const PresetMoment&) = default;
};
[[nodiscard]] PresetMoment PresetMomentOfCells(QDate firstDay, int firstRow, QDate lastDay,
                                               int lastRow, int granularity);

// The part of the appointment that the column of `day` shows, in minutes of
// that day; nothing when the appointment does not reach into the day. One that
// ends at 00:00 sharp ends in the column before: its end day shows nothing.
[[nodiscard]] std::optional<AgendaItem> AgendaItemOn(const Appointment& appointment, QDate day,
                                                     int id);

// The four panels of the detail status bar for an appointment: created, done,
// category and length, each a label, a blank and a value ("---" for none).
[[nodiscard]] std::array<QString, 4> AppointmentDetailTexts(const Appointment& appointment);

// The summary status bar: the number of appointments (a to-do shown on several
// days counts once per day) and their summed stored length in minutes.
struct AppointmentTotals
{
    int count = 0;
    qint64 minutes = 0;
};
[[nodiscard]] AppointmentTotals TotalsOf(const QVector<Appointment>& appointments);
