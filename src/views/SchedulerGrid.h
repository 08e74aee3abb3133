#pragma once

#include "model/AgendaLayout.h"
#include "model/Appointments.h"
#include "model/Holidays.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QVector>

#include <vector>

// The day and week grid: day columns side by side, 24 hours of rows of a
// chosen length, and the appointments placed on them by AgendaLayout. It
// paints and handles the pointer and the keys; what the appointments are and
// what happens to them is its owner's business.
//
// The selection is either one appointment or a range of rows in one column
// (the current cell and the anchor it was extended from), never both.


class SchedulerGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // An appointment as the grid placed it in one column; an appointment that
    // crosses midnight is placed once per column it reaches.
    struct PlacedItem
    {
        int appointment = -1; // index into appointments()
        int column = 0;
        AgendaPlacement placement; // y = 0 is 00:00 of the column, x as in the viewport
        // More lanes than fit at the narrowest width: not drawn, named in the
        // tool tip of the items beside it.
        bool hidden = false;
    };

    // Items narrower than this are not drawn side by side any more.
    static constexpr int kMinimumLaneWidth = 10;

    explicit SchedulerGrid(QWidget* parent = nullptr);

    void setColumns(const QVector<QDate>& days);
    [[nodiscard]] const QVector<QDate>& columns() const { return m_days; }

    // Row length in minutes, one of kAgendaGranularities; the top row then
    // moves so that the grid stays filled.
    void setGranularity(int minutes);
    [[nodiscard]] int granularity() const { return m_layout.granularity(); }
    [[nodiscard]] int rowCount() const { return m_layout.rowCount(); }

    void setWorkingHours(const WorkingHours& hours);
    [[nodiscard]] const WorkingHours& workingHours() const { return m_workingHours; }

    // The holidays the columns show: a holiday or rest day is tinted as a
    // weekend, without the working-hours band, and named in its title; a
    // swapped working day gets the band. Null shows plain days.
    void setHolidays(const HolidayCalendar* holidays);
    [[nodiscard]] const HolidayCalendar* holidays() const { return m_holidays; }
    // What the column's day is; an ordinary day without holidays.
    [[nodiscard]] HolidayInfo dayInfo(int column) const;

    // Replaces every appointment; no appointment stays selected.
    void setAppointments(QVector<Appointment> appointments);
    void clearAppointments() { setAppointments({}); }
    [[nodiscard]] const QVector<Appointment>& appointments() const { return m_appointments; }
    [[nodiscard]] const std::vector<PlacedItem>& placedItems() const { return m_placed; }

    // One appointment changed, added or taken away by its owner, without a reload.
    void updateAppointment(int index, const Appointment& appointment);
    int addAppointment(const Appointment& appointment);
    void removeAppointment(int index);

    // The selected appointment's index, -1 for none.
    [[nodiscard]] int selectedAppointment() const { return m_selected; }
    [[nodiscard]] const Appointment* selectedAppointmentData() const;
    void selectAppointment(int index);

    // The current cell, and the range of rows selected in its column.
    [[nodiscard]] bool hasCurrentCell() const { return !m_days.isEmpty(); }
    [[nodiscard]] int currentColumn() const { return m_column; }
    [[nodiscard]] int currentRow() const { return m_row; }
    [[nodiscard]] int firstSelectedRow() const { return std::min(m_row, m_anchorRow); }
    [[nodiscard]] int lastSelectedRow() const { return std::max(m_row, m_anchorRow); }
    // Moves the current cell; extend keeps the anchor, so the rows between are selected.
    void setCurrentCell(int column, int row, bool extend = false);
    // The moment and length of the selected cells, as New presets them.
    [[nodiscard]] PresetMoment selectedCellsMoment() const;

    [[nodiscard]] int rowHeight() const { return m_rowHeight; }
    [[nodiscard]] int topRow() const;
    void setTopRow(int row);
    // Rows that fit into the data area, a partly shown one included.
    [[nodiscard]] int visibleRowCount() const;

    // Where things are in the viewport, for the pointer and for tests.
    [[nodiscard]] QRect cellRect(int column, int row) const;
    [[nodiscard]] QRect itemRect(const PlacedItem& item) const;
    [[nodiscard]] int headerHeight() const { return m_headerHeight; }
    [[nodiscard]] int timeColumnWidth() const { return m_timeColumnWidth; }

    [[nodiscard]] QString toolTipAt(const QPoint& viewportPoint) const;

    // Editing the text of an editable appointment in place: the caret after
    // the last character (and after `typed`, which is appended), nothing
    // selected. Refused for an appointment that may not change.
    bool beginTextEdit(int index, const QString& typed = {});
    // Ends an edit in progress, keeping the typed text; nothing without one.
    void finishTextEdit();
    void cancelTextEdit();
    [[nodiscard]] bool isEditingText() const { return m_editing >= 0; }
    [[nodiscard]] QLineEdit* textEditor() const { return m_editor; }
    // A drag in progress, and the span it proposes.
    [[nodiscard]] bool isDragging() const { return m_dragging; }

    static const QColor kWorkingHoursColor;
    static const QColor kWeekendColor;
    static const QColor kHolidayTitleColor;

signals:
    void selectionChanged();
    void currentCellChanged();
    void granularityChanged();
    // A double click, or Enter: on the selected appointment, or on empty cells.
    void activated();
    // An appointment was dropped after a move or resize with the pointer at a
    // new span; the grid keeps the old one until its owner updates it.
    void appointmentDropped(int index, DateTimeValue start, DateTimeValue end);
    // An in-place edit ended: with the text kept (Enter, leaving the editor)
    // or thrown away (Esc).
    void textEditFinished(int index, const QString& text, bool kept);
    // Text typed while empty cells are selected.
    void quickEntryTyped(const QString& text);
    // The Delete key.
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void measure();
    // Title lines: two, or three while a column names its holiday.
    [[nodiscard]] int headerLines() const;
    void fitRowHeight();
    void relayout();
    void updateScrollBar();
    void ensureRowVisible(int row);
    [[nodiscard]] int columnLeft(int column) const;
    [[nodiscard]] int columnAt(int x) const;
    [[nodiscard]] int rowAt(int y) const;
    [[nodiscard]] int bodyTop() const { return m_headerHeight; }
    [[nodiscard]] int scrollOffset() const;
    [[nodiscard]] int placedItemAt(const QPoint& point) const;
    [[nodiscard]] QString appointmentToolTip(const Appointment& appointment) const;
    // Steps through the appointments in column and time order; false past either end.
    bool selectNeighbourAppointment(bool next);

    void paintHeader(QPainter& painter) const;
    void paintTimeColumn(QPainter& painter) const;
    void paintCells(QPainter& painter) const;
    void paintItem(QPainter& painter, const PlacedItem& item) const;
    void paintDragPreview(QPainter& painter) const;

    // The span of an appointment as a drag starts from it.
    [[nodiscard]] static AgendaSpan spanOf(const Appointment& appointment);
    [[nodiscard]] QDate dayAt(const QPoint& point) const;
    [[nodiscard]] int minuteAt(const QPoint& point) const;
    void endTextEdit(bool kept);
    void placeEditor();

    QVector<QDate> m_days;
    AgendaLayout m_layout;
    WorkingHours m_workingHours;
    const HolidayCalendar* m_holidays = nullptr;
    QVector<Appointment> m_appointments;
    std::vector<PlacedItem> m_placed;
    int m_selected = -1;
    int m_column = 0;
    int m_row = 0;
    int m_anchorRow = 0;
    int m_rowHeight = 20;
    int m_textRowHeight = 20;
    int m_headerHeight = 36;
    int m_timeColumnWidth = 48;

    // Moving and resizing with the pointer.
    AgendaDrag m_drag;
    int m_pressedItem = -1; // the placed item the left button went down on
    AgendaDragMode m_pressMode = AgendaDragMode::Move;
    QPoint m_pressPoint;
    bool m_dragging = false;

    // The in-place editor and the appointment it edits.
    QPointer<QLineEdit> m_editor;
    int m_editing = -1;
};
