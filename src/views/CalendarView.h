#pragma once

#include "model/Appointments.h"

#include <QWidget>

#include <optional>

class DetailStatusBar;
class FilterPanel;
class QAction;
class QMenu;
class SchedulerGrid;
class TDM;

// The day and week pages of the main window: one grid with the detail bar
// under it, moved onto whichever of the two pages is shown. Every reload
// drops all appointments and reads them again from the diary; nothing here
// writes to it.
class CalendarView : public QWidget
{
    Q_OBJECT

public:
    CalendarView(TDM& dm, FilterPanel& filters, QWidget* parent = nullptr);

    SchedulerGrid* JvTFDays1 = nullptr;
    DetailStatusBar* Pstatus = nullptr;
    QMenu* PMnapi = nullptr;
    QMenu* Beoszts1 = nullptr;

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

    void setStatusBarVisible(bool visible);
    void retranslate();

signals:
    // An appointment was selected or let go, or the current cell moved.
    void selectionChanged();
    // A double click or Enter in the grid.
    void activated();

private:
    void buildMenu();
    [[nodiscard]] AppointmentOptions loadOptions() const;

    TDM& m_dm;
    FilterPanel& m_filters;
    QList<QAction*> m_granularityItems; // 60, 30, 15, 10 and 5 minutes
    bool m_apptEventsEnabled = true;
    bool m_weekView = false;
};
