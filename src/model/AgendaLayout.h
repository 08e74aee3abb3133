#pragma once

#include <QDate>

#include <array>
#include <span>
#include <vector>

// Everything here counts in whole minutes; a day column runs from minute 0
// (00:00) to minute 1440 (24:00). Pixels are whatever unit the caller draws in:
// the screen and the printer place items through the same functions.
inline constexpr int kMinutesPerDay = 1440;

// The row lengths the grid offers; each divides the day into whole rows.
inline constexpr std::array<int, 5> kAgendaGranularities = {5, 10, 15, 30, 60};
inline constexpr int kDefaultAgendaGranularity = 60;

// Height of the band at the bottom of an item that grabs its end instead of
// the whole item. An item lower than twice the band gives it only its lower
// half, so that the item can still be grabbed to move it.
inline constexpr int kResizeBandHeight = 4;

[[nodiscard]] bool IsAgendaGranularity(int minutes);

// One item of a day column. An appointment crossing midnight arrives as two
// items, one per day; the first of them has no end of its own in this column.
struct AgendaItem
{
    int id = 0;
    int startMinute = 0;           // 0 .. 1440
    int endMinute = 0;             // startMinute .. 1440
    bool continuesNextDay = false; // its lower edge is not its end, so it cannot be resized there
};

struct AgendaRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const AgendaRect&, const AgendaRect&) = default;
};

// Where a day column is drawn: its left edge and width, and the height of one row.
// y = 0 is 00:00 of the column.
struct AgendaColumnGeometry
{
    int x = 0;
    int width = 0;
    int rowHeight = 0;
};

// An item placed in its column: lanes side by side, laneCount of them sharing the
// column's width.
struct AgendaPlacement
{
    int id = 0;
    int lane = 0;
    int laneCount = 1;
    AgendaRect rect;
    bool continuesNextDay = false;
};

enum class AgendaHitPart {
    None,      // no item under the point
    Body,      // grabs the item to move it
    LowerEdge, // grabs the item's end to resize it
};

struct AgendaHit
{
    AgendaHitPart part = AgendaHitPart::None;
    int index = -1; // into the placements searched, -1 for none
    int id = -1;
};

// The widget-free geometry of the day and week grid for one granularity: time
// rows, overlap lanes, item rectangles and hit testing.
//
// An item is shown at least one row high, so that a short one stays readable
// and grabbable. Lanes are assigned on that shown span, not on the bare minutes,
// so shown items never cover each other. A short item in the day's last row is
// lifted to end at 24:00 rather than run off the bottom of the column.
class AgendaLayout
{
public:
    // A granularity the grid does not offer is taken as 60 minutes, the grid's
    // starting value, so that rows always tile the day.
    explicit AgendaLayout(int granularityMinutes = kDefaultAgendaGranularity);

    [[nodiscard]] int granularity() const { return m_granularity; }
    [[nodiscard]] int rowCount() const { return kMinutesPerDay / m_granularity; }

    // The row holding the minute; minutes before 00:00 fall into the first row,
    // 24:00 and later into the last.
    [[nodiscard]] int rowOfMinute(int minute) const;
    // The first minute of the row; a row outside the day is taken as the nearest one.
    [[nodiscard]] int firstMinuteOfRow(int row) const;

    // Vertical position of a minute (clamped to 0 .. 1440) with rows rowHeight high.
    // Ends and starts go through the same rounding, so items that meet in time
    // meet on the page.
    [[nodiscard]] int yOfMinute(int minute, int rowHeight) const;
    // The minute at a vertical position, clamped to the day (0 .. 1439).
    [[nodiscard]] int minuteAtY(int y, int rowHeight) const;

    // Places the items of one day column, in the order given. Items sharing time,
    // directly or through others, form a cluster; each takes the first lane free at
    // its start (earlier start first, then the longer one), and every item of a
    // cluster gets the cluster's lane count, so they are all equally wide. An item
    // ending at the minute another starts does not share time with it.
    [[nodiscard]] std::vector<AgendaPlacement>
    layoutColumn(std::span<const AgendaItem> items, const AgendaColumnGeometry& geometry) const;

    // The item under the point, in the units of the placements' rectangles. When
    // rectangles overlap, the later one is on top, as it is painted last.
    [[nodiscard]] static AgendaHit hitTest(std::span<const AgendaPlacement> placements, int x,
                                           int y);

private:
    int m_granularity;
};

// The highlighted working hours of the grid's day columns, whole hours from
// startHour:00 to endHour:00.
struct WorkingHours
{
    int startHour = 8;
    int endHour = 17;

    friend bool operator==(const WorkingHours&, const WorkingHours&) = default;
};

// The band after the hours stored in the settings: each end takes its hour when
// it is one of 0 .. 23, and stays as it was otherwise.
[[nodiscard]] WorkingHours WithWorkingHourSettings(WorkingHours current, int startHour,
                                                   int endHour);

// The top row after the row length changed, so that the grid stays filled:
// when fewer than visibleRows rows are left from topRow to the last row, the
// top row moves up by the rows missing, less one, never above row 0.
[[nodiscard]] int TopRowKeepingGridFilled(int topRow, int visibleRows, int rowCount);

// An appointment's span as the grid edits it: the day, the minute of that day it
// starts at, and its length (which may carry it past midnight).
struct AgendaSpan
{
    QDate day;
    int startMinute = 0; // 0 .. 1439
    int durationMinutes = 0;

    friend bool operator==(const AgendaSpan&, const AgendaSpan&) = default;
};

enum class AgendaDragMode { Move, Resize };

// Moving or resizing one appointment with the pointer. Nothing changes until the
// pointer leaves the row it grabbed in; from then on the edited edge follows the
// pointer in whole rows and lands on a row boundary.
//
// Move keeps the length and may carry the start into another day column, or
// across midnight. Resize changes only the end: it is put at the bottom of the
// row under the pointer, so a pointer below the last row ends the appointment at
// 24:00 of that day; it never goes before the start, so the length is never
// negative (zero is the shortest).
class AgendaDrag
{
public:
    explicit AgendaDrag(int granularityMinutes = kDefaultAgendaGranularity);

    void begin(const AgendaSpan& item, AgendaDragMode mode, QDate pointerDay, int pointerMinute);
    // The span proposed for the pointer's position; the current span when no drag
    // is in progress.
    AgendaSpan update(QDate pointerDay, int pointerMinute);
    // Ends the drag and gives back the span it started with.
    AgendaSpan cancel();
    // Ends the drag and gives back the span it arrived at.
    AgendaSpan finish();

    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] AgendaDragMode mode() const { return m_mode; }
    [[nodiscard]] const AgendaSpan& original() const { return m_original; }
    [[nodiscard]] const AgendaSpan& current() const { return m_current; }

private:
    // Minutes and rows counted from 00:00 of the original span's day, so that
    // spans and pointers in other day columns are on one line.
    [[nodiscard]] int pointerRow(QDate day, int minute) const;
    [[nodiscard]] AgendaSpan spanAt(int startMinute, int durationMinutes) const;

    AgendaLayout m_rows;
    AgendaDragMode m_mode = AgendaDragMode::Move;
    AgendaSpan m_original;
    AgendaSpan m_current;
    int m_grabRow = 0;
    bool m_active = false;
};
