#pragma once

#include "model/Appointments.h"

#include <QWidget>

#include <functional>
#include <optional>

class DetailStatusBar;
class FilterPanel;
class SchedulerGrid;
class TDM;

// The day and week pages of the main window: one grid with the detail bar
// under it, moved onto whichever of the two pages is shown. Every reload
// drops all appointments and reads them again from the diary. The user's
// changes on the grid (a move, a new length, a text, a quick entry) are
// written to the to-do at once; one the diary refuses reloads the grid.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    CalendarView(TDM& dm, FilterPanel& filters, QWidget* parent = nullptr);

    SchedulerGrid* JvTFDays1 = nullptr;
    DetailStatusBar* Pstatus = nullptr;

    // Rebuilds the columns from the date picked in the filter panel (one day,
    // or seven from it) and loads them.
    void ShowDayWeekGrid(bool weekView);
    void LoadAppointments(QDate fromDate, QDate toDate);
    // The working-hours band from settings munkaido_start and munkaido_end.
    void ApplyWorkingHours();
    void UpdateGridSummary();
    void UpdateApptDetails();

    // False while a load fills the grid, so that the grid's own changes are
    // not taken for the user's.
    [[nodiscard]] bool apptEventsEnabled() const { return m_apptEventsEnabled; }
    [[nodiscard]] bool isWeekView() const { return m_weekView; }

    // The to-do of the selected appointment, -1 for none.
    [[nodiscard]] qint64 selectedTodoId() const;
    // Selects the first appointment of the to-do; false when none is shown.
    bool selectTodo(qint64 id);
    // What New presets from the selected cells; nothing without a column.
    [[nodiscard]] std::optional<PresetMoment> presetMomentForNew() const;

    // The selected appointment, or nothing.
    [[nodiscard]] const Appointment* selectedAppointment() const;
    // Quick entry is offered only while this says so (the New command is enabled).
    void setQuickEntryAllowed(std::function<bool()> allowed) { m_quickEntryAllowed = std::move(allowed); }
    // Ends an in-place edit in progress, keeping its text.
    void finishTextEdit();
    // The in-place editor on the selected appointment; false when it may not change.
    bool editSelectedText();
    // The selected appointment's alarm switched off and written back.
    void switchSelectedAlertOff();
    // The to-do's first alert was set elsewhere: its appointments show the bell.
    void showAlertOn(qint64 todoId);

    void setStatusBarVisible(bool visible);
    void retranslate();

signals:
    // An appointment was selected or let go, or the current cell moved.
    void selectionChanged();
    // A double click or Enter in the grid.
    void activated();
    // The Delete key on the grid.
    void deleteRequested();
    void contextMenuRequested(const QPoint& globalPosition);
    // A to-do was written: its alert moment may have changed.
    void diaryChanged();

private:
    [[nodiscard]] AppointmentOptions loadOptions() const;
    // Runs a write; a failure is shown and the grid reloaded from the diary,
    // so that it never shows what was not stored.
    bool writeBack(const std::function<void()>& write);
    void reload();
    void postAppointment(int index, Appointment changed);
    void appointmentDropped(int index, DateTimeValue start, DateTimeValue end);
    void textEditFinished(int index, const QString& text, bool kept);
    void quickEntryTyped(const QString& text);

    TDM& m_dm;
    FilterPanel& m_filters;
    std::function<bool()> m_quickEntryAllowed;
    bool m_apptEventsEnabled = true;
    bool m_weekView = false;
    bool m_showBells = true;
    // The to-do a quick entry appended and has not named yet; -1 for none.
    qint64 m_quickEntryTodo = -1;
};
