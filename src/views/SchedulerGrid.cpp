/*
 * Draws a day-by-time agenda: a header of day titles, a column of times, and one column per day
 * whose rows are slots of the current granularity, with appointments laid out in lanes. Users
 * select cell ranges, select, move, resize and retitle appointments with the mouse and keyboard.
 * Owners supply days, holidays, working hours and appointments, and each change runs relayout.
 * relayout rebuilds m_placed, the pixel rectangle of each appointment's part in each column.
 * Painting, hit-testing, tool tips, Tab order and the in-place editor all read m_placed. The
 * scroll bar counts pixels while the rest counts rows, and m_rowHeight links the two; fitRowHeight
 * recomputes it after size and font changes. Drags and text edits end in signals that carry the
 * appointment's index: the grid reports the new time or text and does not store it.
 */
#include "views/SchedulerGrid.h"

#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/TextConstants.h"
#include "common/ui/Pictures.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <climits>
#include <functional>
#include <tuple>

const QColor SchedulerGrid::kWorkingHoursColor(255, 255, 200);
const QColor SchedulerGrid::kWeekendColor(255, 200, 200);
const QColor SchedulerGrid::kHolidayTitleColor(180, 0, 0);

namespace {

const QColor kHourLine(190, 190, 190);
const QColor kRowLine(228, 228, 228);
const QColor kColumnLine(150, 150, 150);
const QColor kItemBorder(110, 110, 110);
const QColor kDoneText(128, 128, 128);

// Width of the coloured bar on an item's left edge. The in-place editor is placed just to its
// right.
constexpr int kBarWidth = 5;
constexpr int kPictureSize = 16;
// Lines of hidden items a tool tip names before it only counts the rest.
constexpr int kHiddenNamesInToolTip = 12;

QColor colorOf(const AppointmentRgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// relayout compares this number with the floor of appointment start and end values, so both must
// count days from the same epoch.
qint64 dayNumberOf(QDate day)
{
    return dtv::epoch().daysTo(day);
}

// The in-place editor. Enter keeps the text and Esc throws it away, both before
// any shortcut of the window sees the key; leaving the editor keeps the text.
class InPlaceEditor : public QLineEdit
{
public:
    InPlaceEditor(QWidget* parent, std::function<void(bool kept)> done)
        : QLineEdit(parent), m_done(std::move(done))
    {
        setObjectName(QStringLiteral("InPlaceEditor"));
    }

protected:
    bool event(QEvent* event) override
    {
        // Accepting ShortcutOverride for these keys keeps window shortcuts from taking them, so
        // they reach keyPressEvent below.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        }
        return QLineEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Escape:
            m_done(false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_done(true);
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // A popup (the editor's own menu) takes the focus only for a moment.
        if (event->reason() != Qt::PopupFocusReason)
            m_done(true);
    }

private:
    std::function<void(bool)> m_done;
};

} // namespace

// The columns share the viewport's width, so nothing scrolls sideways. The vertical bar is always
// shown, so the viewport's width does not jump when the rows start to overflow.
SchedulerGrid::SchedulerGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("JvTFDays1"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    measure();
}

// For a font height of 14, text rows are at least 20 px, and the header is 36 px with two lines or
// 50 px with three. The time column is "00:00" plus 14 px wide.
void SchedulerGrid::measure()
{
    const QFontMetrics fm(font());
    m_textRowHeight = std::max(18, fm.height() + 6);
    m_headerHeight = headerLines() * fm.height() + 8;
    m_timeColumnWidth = fm.horizontalAdvance(QStringLiteral("00:00")) + 14;
    fitRowHeight();
}

void SchedulerGrid::fitRowHeight()
{
    // Rows are at least a line of text high; when the day needs less than the
    // grid's height they grow, so that 24:00 is the grid's lower edge.
    const int page = std::max(0, viewport()->height() - bodyTop());
    // Read before m_rowHeight changes, because topRow divides the scroll offset by the old height.
    const int top = topRow();
    // For example, a 560 px page with 24 rows gives 23 px rows that fill it, while 48 rows give
    // 11, which is raised to the text row height and then scrolls.
    m_rowHeight = std::max(m_textRowHeight, page / rowCount());
    updateScrollBar();
    // Comes after updateScrollBar, so the value is set within the new range.
    setTopRow(top);
    relayout();
}

int SchedulerGrid::headerLines() const
{
    // Any marked day among the shown columns makes every title three lines high, so all columns
    // line up.
    for (int c = 0; c < m_days.size(); ++c) {
        if (dayInfo(c).isMarked())
            return 3;
    }
    return 2;
}

HolidayInfo SchedulerGrid::dayInfo(int column) const
{
    // With no calendar, or a column out of range, the day gets a default HolidayInfo.
    if (!m_holidays || column < 0 || column >= m_days.size())
        return {};
    return m_holidays->dayInfo(m_days[column]);
}

void SchedulerGrid::setHolidays(const HolidayCalendar* holidays)
{
    m_holidays = holidays;
    measure(); // a holiday's name needs a third title line
    viewport()->update();
}

void SchedulerGrid::setColumns(const QVector<QDate>& days)
{
    m_days = days;
    // Only a calendar can mark days, so the header height can change only when one is set.
    if (m_holidays)
        measure();
    // Keeps the current column within the new days. For example, with 1 day and a current column
    // of 5 it becomes 0. With no days the range is 0..0.
    m_column = std::clamp(m_column, 0, std::max(0, int(m_days.size()) - 1));
    relayout();
    viewport()->update();
}

void SchedulerGrid::setGranularity(int minutes)
{
    if (!IsAgendaGranularity(minutes) || minutes == granularity())
        return;
    // The same times stay at the top and under the cursor.
    const int topMinute = m_layout.firstMinuteOfRow(topRow());
    const int currentMinute = m_layout.firstMinuteOfRow(m_row);
    const int anchorMinute = m_layout.firstMinuteOfRow(m_anchorRow);
    m_layout = AgendaLayout(minutes);
    m_row = m_layout.rowOfMinute(currentMinute);
    m_anchorRow = m_layout.rowOfMinute(anchorMinute);
    fitRowHeight();
    setTopRow(TopRowKeepingGridFilled(m_layout.rowOfMinute(topMinute), visibleRowCount(),
                                      rowCount()));
    viewport()->update();
    emit granularityChanged();
}

void SchedulerGrid::setWorkingHours(const WorkingHours& hours)
{
    m_workingHours = hours;
    viewport()->update();
}

void SchedulerGrid::setAppointments(QVector<Appointment> appointments)
{
    // A reload replaces what an edit or a drag in progress stood on; owners end
    // an edit first when its text matters.
    if (m_editor)
        m_editor->deleteLater();
    // The editor is deleted without textEditFinished, since its index refers to the old list.
    m_editor = nullptr;
    m_editing = -1;
    m_dragging = false;
    m_pressedItem = -1;
    m_appointments = std::move(appointments);
    const bool hadSelection = m_selected >= 0;
    m_selected = -1;
    relayout();
    viewport()->update();
    // The signal fires only when a selection was really dropped.
    if (hadSelection)
        emit selectionChanged();
}

void SchedulerGrid::updateAppointment(int index, const Appointment& appointment)
{
    if (index < 0 || index >= m_appointments.size())
        return;
    m_appointments[index] = appointment;
    relayout();
    // Moves an open editor over the item's new rectangle.
    placeEditor();
    viewport()->update();
}

int SchedulerGrid::addAppointment(const Appointment& appointment)
{
    m_appointments.append(appointment);
    relayout();
    viewport()->update();
    // The new appointment is appended, so its index is the last one.
    return int(m_appointments.size()) - 1;
}

void SchedulerGrid::removeAppointment(int index)
{
    if (index < 0 || index >= m_appointments.size())
        return;
    if (m_editing == index) { // gone: nothing to keep or report
        m_editing = -1;
        if (m_editor)
            m_editor->deleteLater();
        m_editor = nullptr;
    } else if (m_editing > index) {
        --m_editing;
    }
    m_appointments.remove(index);
    const int selected = m_selected == index ? -1 : (m_selected > index ? m_selected - 1 : m_selected);
    const bool selectionLost = m_selected == index;
    m_selected = selected;
    relayout();
    viewport()->update();
    // Only losing the selection is reported. A shifted index stays the same appointment.
    if (selectionLost)
        emit selectionChanged();
}

const Appointment* SchedulerGrid::selectedAppointmentData() const
{
    return m_selected >= 0 && m_selected < m_appointments.size() ? &m_appointments[m_selected]
                                                                 : nullptr;
}

void SchedulerGrid::selectAppointment(int index)
{
    // Any index out of range clears the selection instead.
    if (index < -1 || index >= m_appointments.size())
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    viewport()->update();
    emit selectionChanged();
}

void SchedulerGrid::setCurrentCell(int column, int row, bool extend)
{
    if (m_days.isEmpty())
        return;
    // Clamped, so Up at row 0 or Right on the last day stays put.
    column = std::clamp(column, 0, int(m_days.size()) - 1);
    row = std::clamp(row, 0, rowCount() - 1);
    // A range lies in one column: another column starts a new one.
    if (!extend || column != m_column)
        m_anchorRow = row;
    const bool moved = column != m_column || row != m_row;
    m_column = column;
    m_row = row;
    ensureRowVisible(row);
    viewport()->update();
    if (moved)
        emit currentCellChanged();
}

PresetMoment SchedulerGrid::selectedCellsMoment() const
{
    // value returns an invalid date when there are no days.
    const QDate day = m_days.value(m_column);
    return PresetMomentOfCells(day, firstSelectedRow(), day, lastSelectedRow(), granularity());
}

int SchedulerGrid::scrollOffset() const
{
    return verticalScrollBar()->value();
}

int SchedulerGrid::topRow() const
{
    // Integer division makes a partly scrolled-off row count as the top row.
    return m_rowHeight > 0 ? scrollOffset() / m_rowHeight : 0;
}

void SchedulerGrid::setTopRow(int row)
{
    verticalScrollBar()->setValue(std::max(0, row) * m_rowHeight);
}

int SchedulerGrid::visibleRowCount() const
{
    const int page = std::max(0, viewport()->height() - bodyTop());
    // Rounds up, so a partly visible row counts. A 100 px page with 24 px rows gives 5.
    return m_rowHeight > 0 ? (page + m_rowHeight - 1) / m_rowHeight : 0;
}

void SchedulerGrid::updateScrollBar()
{
    const int page = std::max(0, viewport()->height() - bodyTop());
    const int total = rowCount() * m_rowHeight;
    QScrollBar* bar = verticalScrollBar();
    // The maximum offset is the content height minus one page. For example, 48 rows of 20 px with
    // a 560 px page give 0..400.
    bar->setRange(0, std::max(0, total - page));
    bar->setPageStep(std::max(m_rowHeight, page));
    bar->setSingleStep(m_rowHeight);
}

// Scrolls only as far as needed: up to put the row at the top, or down to put it at the bottom.
void SchedulerGrid::ensureRowVisible(int row)
{
    const int top = row * m_rowHeight;
    const int page = std::max(m_rowHeight, viewport()->height() - bodyTop());
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value())
        bar->setValue(top);
    else if (top + m_rowHeight > bar->value() + page)
        bar->setValue(top + m_rowHeight - page);
}

int SchedulerGrid::columnLeft(int column) const
{
    const int count = std::max(1, int(m_days.size()));
    const int available = std::max(0, viewport()->width() - m_timeColumnWidth);
    // The width after the time column is shared out by a 64-bit product. With 665 px and 7 days,
    // column 3 starts 285 px in, and the remainders spread over the columns.
    return m_timeColumnWidth + int(qint64(column) * available / count);
}

int SchedulerGrid::columnAt(int x) const
{
    // Returns -1 over the time column and past the last column.
    if (x < m_timeColumnWidth)
        return -1;
    for (int c = 0; c < m_days.size(); ++c) {
        if (x < columnLeft(c + 1))
            return c;
    }
    return -1;
}

int SchedulerGrid::rowAt(int y) const
{
    if (y < bodyTop() || m_rowHeight <= 0)
        return -1;
    // The row is counted in content coordinates, so it includes the scroll offset. Past the last
    // row the result is -1.
    const int row = (y - bodyTop() + scrollOffset()) / m_rowHeight;
    return row < rowCount() ? row : -1;
}

QRect SchedulerGrid::cellRect(int column, int row) const
{
    const int left = columnLeft(column);
    return QRect(left, bodyTop() + row * m_rowHeight - scrollOffset(),
                 columnLeft(column + 1) - left, m_rowHeight);
}

QRect SchedulerGrid::itemRect(const PlacedItem& item) const
{
    const AgendaRect& r = item.placement.rect;
    // Placement y is relative to the top of the day, so it is shifted by the header and the scroll
    // offset.
    return QRect(r.x, bodyTop() + r.y - scrollOffset(), r.width, r.height);
}

void SchedulerGrid::relayout()
{
    m_placed.clear();
    const int columnCount = int(m_days.size());
    // With no columns m_placed stays empty, and every lookup finds nothing.
    if (columnCount == 0)
        return;
    // Each appointment goes only to the columns its days reach, so that a week
    // costs what its appointments cost, not appointments times columns.
    const qint64 firstDay = dayNumberOf(m_days.first());
    std::vector<std::vector<AgendaItem>> perColumn(static_cast<size_t>(columnCount));
    for (int i = 0; i < m_appointments.size(); ++i) {
        const Appointment& a = m_appointments[i];
        if (!std::isfinite(a.start) || !std::isfinite(a.end))
            continue;
        // Limits the loop to the shown days, plus one on each side. An appointment from 90.5 to
        // 102.25, on seven columns starting at day 100, visits days 99 to 102 and lands in columns
        // 0 to 2.
        const double from = std::max(std::floor(a.start), double(firstDay - 1));
        const double to = std::min(std::floor(a.end), double(firstDay + columnCount));
        for (qint64 day = qint64(from); day <= qint64(to); ++day) {
            const qint64 c = day - firstDay;
            // A column that is not the first day plus its index is filled by the loop below
            // instead.
            if (c < 0 || c >= columnCount || m_days[int(c)] != m_days.first().addDays(c))
                continue;
            if (const auto item = AgendaItemOn(a, m_days[int(c)], i))
                perColumn[size_t(c)].push_back(*item);
        }
    }
    // Columns that are not consecutive days are placed one by one.
    for (int c = 0; c < columnCount; ++c) {
        if (m_days[c] == m_days.first().addDays(c))
            continue;
        for (int i = 0; i < m_appointments.size(); ++i) {
            if (const auto item = AgendaItemOn(m_appointments[i], m_days[c], i))
                perColumn[size_t(c)].push_back(*item);
        }
    }
    for (int c = 0; c < columnCount; ++c) {
        const int left = columnLeft(c);
        const int width = std::max(1, columnLeft(c + 1) - left - 1);
        const std::vector<AgendaPlacement> placements =
            m_layout.layoutColumn(perColumn[size_t(c)], {left, width, m_rowHeight});
        // When a column has more lanes than fit at kMinimumLaneWidth, the lanes that fit get equal
        // widths and the rest are hidden. With 100 px and a minimum of 30, three lanes of 33 px
        // show, and lanes 3 and above are marked hidden.
        const int fittingLanes = std::max(1, width / kMinimumLaneWidth);
        const int narrowest = width / fittingLanes;
        for (const AgendaPlacement& p : placements) {
            PlacedItem item;
            item.appointment = p.id;
            item.column = c;
            item.placement = p;
            if (p.laneCount > fittingLanes) {
                item.hidden = p.lane >= fittingLanes;
                item.placement.rect.x = left + p.lane * narrowest;
                item.placement.rect.width = narrowest;
            }
            m_placed.push_back(item);
        }
    }
}

int SchedulerGrid::placedItemAt(const QPoint& point) const
{
    // Header clicks never hit an item, even though items can lie under it when scrolled.
    if (point.y() < bodyTop())
        return -1;
    // The later one is painted on top, so it is the one under the pointer.
    for (int i = int(m_placed.size()) - 1; i >= 0; --i) {
        if (!m_placed[size_t(i)].hidden && itemRect(m_placed[size_t(i)]).contains(point))
            return i;
    }
    return -1;
}

QString SchedulerGrid::appointmentToolTip(const Appointment& appointment) const
{
    // The text is HTML, so each piece is escaped. An end on the same day shows only its time.
    QString text = appointment.description.toHtmlEscaped();
    if (dtv::isSane(appointment.start) && dtv::isSane(appointment.end)) {
        const bool oneDay = std::floor(appointment.start) == std::floor(appointment.end);
        text += QStringLiteral("<br>") +
                FormatLocalDateTime(QStringLiteral("ddddd t"), appointment.start).toHtmlEscaped() +
                QStringLiteral(" &ndash; ") +
                FormatLocalDateTime(oneDay ? QStringLiteral("t") : QStringLiteral("ddddd t"),
                                    appointment.end)
                    .toHtmlEscaped();
    }
    if (!appointment.categoryName.isEmpty())
        text += QStringLiteral("<br>") +
                (ConstText(u"SXZirpaCategory") + u' ' + appointment.categoryName).toHtmlEscaped();
    // A done appointment is struck through as a whole.
    if (appointment.done)
        text = QStringLiteral("<s>") + text + QStringLiteral("</s>");
    return text;
}

QString SchedulerGrid::toolTipAt(const QPoint& point) const
{
    const int index = placedItemAt(point);
    if (index < 0) {
        const int column = columnAt(point.x());
        const int row = rowAt(point.y());
        // An empty spot shows a tip only inside the selected cell range, and only when no
        // appointment is selected.
        if (m_selected >= 0 || column != m_column || row < firstSelectedRow() ||
            row > lastSelectedRow() || m_days.isEmpty())
            return {};
        const PresetMoment moment = selectedCellsMoment();
        // The end is the start plus the duration in days. For example, 90 minutes adds 0.0625.
        return FormatLocalDateTime(QStringLiteral("ddddd t"), moment.start) + QStringLiteral(" \u2013 ") +
               FormatLocalDateTime(QStringLiteral("t"),
                                   moment.start + moment.durationMinutes / 1440.0);
    }
    const PlacedItem& hit = m_placed[size_t(index)];
    QString text = appointmentToolTip(m_appointments[hit.appointment]);
    // Items of a crowded column that could not be drawn are named here.
    const int minute = m_layout.minuteAtY(point.y() - bodyTop() + scrollOffset(), m_rowHeight);
    // Hidden items of the same column whose span covers the minute under the pointer are listed.
    // With 15 of them, 12 names show, followed by "+3".
    QStringList hidden;
    int hiddenCount = 0;
    for (const PlacedItem& item : m_placed) {
        if (!item.hidden || item.column != hit.column)
            continue;
        const int top = m_layout.minuteAtY(item.placement.rect.y, m_rowHeight);
        const int bottom =
            m_layout.minuteAtY(item.placement.rect.y + item.placement.rect.height - 1, m_rowHeight);
        if (minute < top || minute > bottom)
            continue;
        if (++hiddenCount <= kHiddenNamesInToolTip)
            hidden << m_appointments[item.appointment].description.toHtmlEscaped();
    }
    if (hiddenCount > kHiddenNamesInToolTip)
        hidden << QStringLiteral("+%1").arg(hiddenCount - kHiddenNamesInToolTip);
    if (!hidden.isEmpty())
        text += QStringLiteral("<hr>") + hidden.join(QStringLiteral("<br>"));
    return text;
}

bool SchedulerGrid::selectNeighbourAppointment(bool next)
{
    // Column by column, earlier first: the order the eye reads the grid in.
    std::vector<const PlacedItem*> order;
    // Hidden items are left out, because they cannot be shown as selected.
    for (const PlacedItem& item : m_placed) {
        if (!item.hidden)
            order.push_back(&item);
    }
    // Stable sorting keeps the m_placed order for parts at the same position.
    std::stable_sort(order.begin(), order.end(), [](const PlacedItem* a, const PlacedItem* b) {
        return std::tie(a->column, a->placement.rect.y, a->placement.rect.x) <
               std::tie(b->column, b->placement.rect.y, b->placement.rect.x);
    });
    if (order.empty())
        return false;
    // The selected appointment is looked for only in the current column, because a multi-day item
    // has one part per column.
    auto at = std::find_if(order.begin(), order.end(), [this](const PlacedItem* item) {
        return item->appointment == m_selected && item->column == m_column;
    });
    if (at == order.end()) {
        // A selection whose part is not in the current column ends the Tab walk. With no
        // selection, forward starts at the first item and backward at the last.
        if (m_selected >= 0)
            return false;
        at = next ? order.begin() : order.end() - 1;
    } else if (next) {
        // Returning false at either end lets focus move on to the next control.
        if (++at == order.end())
            return false;
    } else {
        if (at == order.begin())
            return false;
        --at;
    }
    const PlacedItem& item = **at;
    m_column = item.column;
    // The current cell and anchor move to the row of the item's top edge, so a later cell move
    // starts from there.
    m_row = m_anchorRow = m_layout.rowOfMinute(m_layout.minuteAtY(item.placement.rect.y, m_rowHeight));
    ensureRowVisible(m_row);
    selectAppointment(item.appointment);
    emit currentCellChanged();
    return true;
}

bool SchedulerGrid::beginTextEdit(int index, const QString& typed)
{
    if (index < 0 || index >= m_appointments.size() || !m_appointments[index].editable)
        return false;
    // Ending an open edit emits textEditFinished, and its handler may shrink the list, which is
    // why the index is checked again.
    if (m_editing >= 0)
        finishTextEdit();
    if (index >= m_appointments.size()) // the owner may have dropped it meanwhile
        return false;
    selectAppointment(index);
    m_editing = index;
    m_editor = new InPlaceEditor(viewport(), [this](bool kept) { endTextEdit(kept); });
    // Typed text is appended to the description, with the cursor at the end and nothing selected,
    // so typing continues it.
    m_editor->setText(m_appointments[index].description + typed);
    m_editor->setCursorPosition(int(m_editor->text().size()));
    m_editor->deselect();
    placeEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void SchedulerGrid::finishTextEdit()
{
    endTextEdit(true);
}

void SchedulerGrid::cancelTextEdit()
{
    endTextEdit(false);
}

void SchedulerGrid::endTextEdit(bool kept)
{
    if (m_editing < 0)
        return;
    const int index = m_editing;
    // The text is read before the editor is deleted.
    const QString text = m_editor ? m_editor->text() : QString();
    m_editing = -1; // first: hiding the editor takes its focus, which ends it again
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    // Focus returns to the grid before the signal, so handlers see the edit as already closed.
    setFocus(Qt::OtherFocusReason);
    emit textEditFinished(index, text, kept);
}

void SchedulerGrid::placeEditor()
{
    if (m_editing < 0 || !m_editor)
        return;
    const PlacedItem* target = nullptr;
    // Prefers the last visible part in the current column, else the first visible part. If every
    // part is hidden or gone, the editor is hidden.
    for (const PlacedItem& item : m_placed) {
        if (item.appointment == m_editing && !item.hidden &&
            (!target || item.column == m_column))
            target = &item;
    }
    if (!target) {
        m_editor->hide();
        return;
    }
    const QRect rect = itemRect(*target);
    const int height = m_editor->sizeHint().height();
    // Gets the editor's own hint height and at least 40 px of width, even on a narrow item.
    m_editor->setGeometry(rect.left() + kBarWidth + 1, rect.top(),
                          std::max(40, rect.width() - kBarWidth - 2), height);
    m_editor->show();
}

AgendaSpan SchedulerGrid::spanOf(const Appointment& a)
{
    const double day = std::floor(a.start);
    AgendaSpan span;
    span.day = dtv::toDate(day);
    // A start of 100.25 gives day 100 and start minute 360. The duration is clamped to
    // 0..INT_MAX/2, so an end before the start gives 0.
    span.startMinute = int(std::llround((a.start - day) * kMinutesPerDay));
    span.durationMinutes =
        int(std::clamp<qint64>(std::llround((a.end - a.start) * kMinutesPerDay), 0, INT_MAX / 2));
    return span;
}

QDate SchedulerGrid::dayAt(const QPoint& point) const
{
    if (m_days.isEmpty())
        return {};
    int column = columnAt(point.x());
    // A point left of the columns maps to the first day and a point right of them to the last, so
    // a drag stays on the grid.
    if (column < 0)
        column = point.x() < m_timeColumnWidth ? 0 : int(m_days.size()) - 1;
    return m_days[column];
}

int SchedulerGrid::minuteAt(const QPoint& point) const
{
    return m_layout.minuteAtY(point.y() - bodyTop() + scrollOffset(), m_rowHeight);
}

void SchedulerGrid::paintEvent(QPaintEvent* /*event*/)
{
    // The viewport is opaque-painted, so the whole background is filled first.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    paintCells(painter);
    painter.save();
    // Items and the drag preview are clipped to the body. The time column and header are painted
    // afterwards, over anything scrolled beneath them.
    painter.setClipRect(QRect(m_timeColumnWidth, bodyTop(), viewport()->width(),
                              viewport()->height() - bodyTop()));
    for (const PlacedItem& item : m_placed) {
        if (!item.hidden && itemRect(item).intersects(painter.clipBoundingRect().toRect()))
            paintItem(painter, item);
    }
    paintDragPreview(painter);
    painter.restore();
    paintTimeColumn(painter);
    paintHeader(painter);
}

void SchedulerGrid::paintDragPreview(QPainter& painter) const
{
    if (!m_dragging || m_selected < 0 || m_selected >= m_appointments.size())
        return;
    const AgendaSpan span = m_drag.current();
    // A copy is moved to the drag's current span, and AgendaItemOn splits it over the shown days,
    // so a multi-day drop shows in each column.
    Appointment moved = m_appointments[m_selected];
    moved.start = dtv::fromDate(span.day) + double(span.startMinute) / kMinutesPerDay;
    moved.end = moved.start + double(span.durationMinutes) / kMinutesPerDay;
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlpha(60);
    const int dayTop = bodyTop() - scrollOffset();
    for (int c = 0; c < m_days.size(); ++c) {
        const std::optional<AgendaItem> part = AgendaItemOn(moved, m_days[c], 0);
        if (!part)
            continue;
        const int top = m_layout.yOfMinute(part->startMinute, m_rowHeight);
        // A preview is at least 3 px tall even for a zero-length span.
        const int bottom = std::max(top + 3, m_layout.yOfMinute(part->endMinute, m_rowHeight));
        const QRect rect(columnLeft(c) + 2, dayTop + top, columnLeft(c + 1) - columnLeft(c) - 5,
                         bottom - top - 1);
        painter.fillRect(rect, fill);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        painter.drawRect(rect);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect.adjusted(4, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop,
                         FormatLocalDateTime(QStringLiteral("t"), moved.start) +
                             QStringLiteral(" \u2013 ") +
                             FormatLocalDateTime(QStringLiteral("t"), moved.end));
    }
}

void SchedulerGrid::paintCells(QPainter& painter) const
{
    const int first = topRow();
    const int last = std::min(rowCount() - 1, first + visibleRowCount());
    const int bottom = viewport()->height();
    const int dayTop = bodyTop() - scrollOffset();
    const int bandTop = m_layout.yOfMinute(m_workingHours.startHour * 60, m_rowHeight);
    const int bandBottom = m_layout.yOfMinute(m_workingHours.endHour * 60, m_rowHeight);
    painter.save();
    painter.setClipRect(QRect(m_timeColumnWidth, bodyTop(), viewport()->width(), bottom));
    for (int c = 0; c < m_days.size(); ++c) {
        const int left = columnLeft(c);
        const int width = columnLeft(c + 1) - left;
        // A day off is shaded over its whole column. Other days shade only the working-hours band,
        // and only when it is not empty.
        if (IsDayOff(m_days[c], dayInfo(c)))
            painter.fillRect(left, bodyTop(), width, bottom, kWeekendColor);
        else if (bandBottom > bandTop)
            painter.fillRect(left, dayTop + bandTop, width, bandBottom - bandTop,
                             kWorkingHoursColor);
    }
    const int right = columnLeft(int(m_days.size()));
    // Runs one row past the last visible one to draw its lower line. Row rowCount is the closing
    // line at the day's end.
    for (int row = first; row <= last + 1 && row <= rowCount(); ++row) {
        const int y = dayTop + row * m_rowHeight;
        painter.setPen(m_layout.firstMinuteOfRow(row) % 60 == 0 || row == rowCount() ? kHourLine
                                                                                      : kRowLine);
        painter.drawLine(m_timeColumnWidth, y, right, y);
    }
    // The cell range is shown only while no appointment is selected, and the dotted current cell
    // only while the grid has focus.
    if (m_selected < 0 && !m_days.isEmpty()) {
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlpha(90);
        const QRect top = cellRect(m_column, firstSelectedRow());
        const QRect range = top.united(cellRect(m_column, lastSelectedRow()));
        painter.fillRect(range.adjusted(1, 1, -1, 0), highlight);
        if (hasFocus()) {
            QPen pen(palette().color(QPalette::Highlight), 1, Qt::DotLine);
            painter.setPen(pen);
            painter.drawRect(cellRect(m_column, m_row).adjusted(1, 1, -2, -1));
        }
    }
    painter.setPen(kColumnLine);
    for (int c = 0; c <= m_days.size(); ++c) {
        // The last line is drawn at right - 1, so it stays inside the viewport.
        const int x = c == m_days.size() ? right - 1 : columnLeft(c);
        painter.drawLine(x, bodyTop(), x, bottom);
    }
    painter.restore();
}

void SchedulerGrid::paintItem(QPainter& painter, const PlacedItem& item) const
{
    const Appointment& a = m_appointments[item.appointment];
    const QRect rect = itemRect(item).adjusted(1, 0, -1, -1);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter.fillRect(rect, colorOf(a.color));
    // The bar takes at most a third of the item's width.
    const int bar = std::min(kBarWidth, rect.width() / 3);
    painter.fillRect(QRect(rect.left(), rect.top(), bar, rect.height()), colorOf(a.barColor));
    painter.setPen(kItemBorder);
    painter.drawLine(rect.left() + bar, rect.top(), rect.left() + bar, rect.bottom());
    const bool selected = item.appointment == m_selected;
    if (selected) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
    } else {
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }

    int left = rect.left() + bar + 3;
    int right = rect.right() - 2;
    const int top = rect.top() + 2;
    // In a narrow lane the text comes first: a picture only beside some words of it.
    const int roomForText = QFontMetrics(painter.font()).averageCharWidth() * 8;
    // Each picture is drawn only if the text keeps about eight average characters. With 7 px
    // characters that is 56 px, plus 18 px per picture.
    if (a.bellShown && right - left >= kPictureSize + 2 + roomForText) {
        painter.drawPixmap(right - kPictureSize + 1, top, Pictures::small(Pictures::kBell));
        right -= kPictureSize + 2;
    }
    if (a.picture >= 0 && right - left >= kPictureSize + 2 + roomForText) {
        painter.drawPixmap(left, top, Pictures::category(a.picture));
        left += kPictureSize + 2;
    }
    if (right <= left)
        return;
    QFont font = painter.font();
    font.setStrikeOut(a.done);
    painter.setFont(font);
    painter.setPen(a.done ? kDoneText : QColor(Qt::black));
    const QRect textRect(left, rect.top() + 1, right - left, rect.height() - 2);
    painter.save();
    painter.setClipRect(textRect, Qt::IntersectClip);
    const QFontMetrics fm(font);
    // If fewer than two lines fit, only the first line is drawn, cut with an ellipsis. Otherwise
    // the full text wraps.
    if (textRect.height() < 2 * fm.height()) {
        // One line: the first words of the text, cut with an ellipsis.
        const QString line = a.description.section(u'\n', 0, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         fm.elidedText(line, Qt::ElideRight, textRect.width()));
    } else {
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, a.description);
    }
    painter.restore();
    // The painter's font is shared by every item, so strike-out is reset for the next one.
    font.setStrikeOut(false);
    painter.setFont(font);
}

void SchedulerGrid::paintTimeColumn(QPainter& painter) const
{
    const int bottom = viewport()->height();
    painter.save();
    painter.setClipRect(QRect(0, bodyTop(), m_timeColumnWidth, bottom));
    painter.fillRect(0, bodyTop(), m_timeColumnWidth, bottom, palette().window());
    const int first = topRow();
    const int last = std::min(rowCount() - 1, first + visibleRowCount());
    const int dayTop = bodyTop() - scrollOffset();
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    const QFontMetrics fm(font());
    for (int row = first; row <= last; ++row) {
        const int minute = m_layout.firstMinuteOfRow(row);
        const QRect cell(0, dayTop + row * m_rowHeight, m_timeColumnWidth - 4, m_rowHeight);
        // Full hours show "HH:00" in the normal font. Other rows show ":MM" in a smaller font, and
        // only if the row is as tall as a line of the normal font.
        if (minute % 60 == 0) {
            painter.setFont(font());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(cell.adjusted(0, 1, 0, 0), Qt::AlignRight | Qt::AlignTop,
                             QStringLiteral("%1:00").arg(minute / 60, 2, 10, QLatin1Char('0')));
            painter.setPen(kHourLine);
            painter.drawLine(cell.left() + 4, cell.top(), m_timeColumnWidth, cell.top());
        } else if (m_rowHeight >= fm.height()) {
            painter.setFont(small);
            painter.setPen(kDoneText);
            painter.drawText(cell.adjusted(0, 1, 0, 0), Qt::AlignRight | Qt::AlignTop,
                             QStringLiteral(":%1").arg(minute % 60, 2, 10, QLatin1Char('0')));
        }
    }
    painter.setPen(kColumnLine);
    painter.drawLine(m_timeColumnWidth - 1, bodyTop(), m_timeColumnWidth - 1, bottom);
    painter.restore();
}

void SchedulerGrid::paintHeader(QPainter& painter) const
{
    painter.save();
    painter.fillRect(0, 0, viewport()->width(), m_headerHeight, palette().button());
    const QDate today = dtv::toDate(Today());
    for (int c = 0; c < m_days.size(); ++c) {
        const int left = columnLeft(c);
        const QRect cell(left, 0, columnLeft(c + 1) - left, m_headerHeight);
        QFont font = this->font();
        // Today's column title is bold.
        font.setBold(m_days[c] == today);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::ButtonText));
        const HolidayInfo info = dayInfo(c);
        const QFontMetrics fm(font);
        QStringList lines;
        for (const QString& line : DayColumnTitle(m_days[c], info))
            lines << fm.elidedText(line, Qt::ElideRight, cell.width() - 4);
        const QRect text = cell.adjusted(2, 3, -2, -2);
        // The first two title lines are centred at the top. Any third line is drawn two lines
        // lower.
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, lines.mid(0, 2).join(u'\n'));
        if (lines.size() > 2) {
            // The holiday's name under the date, in the colour of a day off.
            if (IsDayOff(m_days[c], info))
                painter.setPen(kHolidayTitleColor);
            painter.drawText(text.adjusted(0, 2 * fm.height(), 0, 0),
                             Qt::AlignHCenter | Qt::AlignTop, lines[2]);
        }
        painter.setPen(kColumnLine);
        painter.drawLine(left, 0, left, m_headerHeight);
    }
    painter.setPen(kColumnLine);
    painter.drawLine(0, m_headerHeight - 1, viewport()->width(), m_headerHeight - 1);
    painter.restore();
}

void SchedulerGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The row height depends on the viewport's height, and the editor follows its item's new
    // rectangle.
    fitRowHeight();
    placeEditor();
}

void SchedulerGrid::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measure();
}

void SchedulerGrid::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // Pixel scrolling is replaced by a full repaint at the new offset, and the editor is moved
    // with its item.
    placeEditor();
    viewport()->update();
}

bool SchedulerGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, viewport());
        }
        // Consumes every tool-tip event. With no text, any visible tip is hidden.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SchedulerGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int index = placedItemAt(point);
    m_pressedItem = -1;
    if (index >= 0) {
        const PlacedItem& item = m_placed[size_t(index)];
        const int row = rowAt(point.y());
        m_column = item.column;
        // Pressing an item makes its column and row current, keeping the old row if the press
        // lands outside any row.
        m_row = m_anchorRow = row >= 0 ? row : m_row;
        selectAppointment(item.appointment);
        if (event->button() == Qt::LeftButton) {
            // The lower edge of an item that ends in this column grabs its end.
            const QRect rect = itemRect(item);
            // The grab band is at most half the item's height, so a short item can still be moved.
            // An item that continues into the next day has no end here, so it can only be moved.
            const int band = std::min(kResizeBandHeight, rect.height() / 2);
            const bool onEdge =
                !item.placement.continuesNextDay && point.y() > rect.bottom() - band;
            m_pressedItem = index;
            m_pressPoint = point;
            m_pressMode = onEdge ? AgendaDragMode::Resize : AgendaDragMode::Move;
        }
        emit currentCellChanged();
        return;
    }
    const int column = columnAt(point.x());
    const int row = rowAt(point.y());
    if (column < 0 || row < 0)
        return;
    // A press on a cell clears any appointment selection first.
    selectAppointment(-1);
    // A right click inside the selected range keeps it for the menu.
    if (event->button() == Qt::RightButton && column == m_column && row >= firstSelectedRow() &&
        row <= lastSelectedRow())
        return;
    // Shift extends the range from the anchor, and only within the same column.
    setCurrentCell(column, row, event->modifiers().testFlag(Qt::ShiftModifier));
}

void SchedulerGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_days.isEmpty())
        return;
    // An item drag starts only once the pointer has moved the platform's drag distance. The drag
    // starts from the item's span and the day and minute under the press.
    if (m_pressedItem >= 0 && m_selected >= 0) {
        const QPoint point = event->position().toPoint();
        if (!m_dragging &&
            (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_drag = AgendaDrag(granularity());
            m_drag.begin(spanOf(m_appointments[m_selected]), m_pressMode, dayAt(m_pressPoint),
                         minuteAt(m_pressPoint));
            m_dragging = true;
        }
        if (m_dragging) {
            m_drag.update(dayAt(point), minuteAt(point));
            viewport()->update();
        }
        return;
    }
    // With an appointment selected but no item drag, moving the mouse selects nothing.
    if (m_selected >= 0)
        return;
    // Dragging over empty cells selects rows of the column it started in.
    const QPoint point = event->position().toPoint();
    // The pointer is clamped to the body, so dragging below the grid selects up to the last row.
    const int y = std::clamp(point.y(), bodyTop(), viewport()->height() - 1);
    int row = rowAt(y);
    if (row < 0)
        row = rowCount() - 1;
    setCurrentCell(m_column, row, true);
}

void SchedulerGrid::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressedItem = -1;
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const AgendaSpan from = m_drag.original();
    const AgendaSpan to = m_drag.finish();
    viewport()->update();
    // A drop that changes nothing, or whose appointment was deselected meanwhile, emits no signal.
    if (to == from || m_selected < 0)
        return;
    const DateTimeValue start = dtv::fromDate(to.day) + double(to.startMinute) / kMinutesPerDay;
    emit appointmentDropped(m_selected, start,
                            start + double(to.durationMinutes) / kMinutesPerDay);
}

void SchedulerGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Repeats the press handling, so the item or cell under the pointer is current before
    // activated fires, and only there.
    mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    if (placedItemAt(point) >= 0 || (columnAt(point.x()) >= 0 && rowAt(point.y()) >= 0))
        emit activated();
}

void SchedulerGrid::keyPressEvent(QKeyEvent* event)
{
    if (m_days.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Esc during a drag restores the preview to nothing, and no drop is emitted.
    if (m_dragging && event->key() == Qt::Key_Escape) {
        m_drag.cancel();
        m_dragging = false;
        m_pressedItem = -1;
        viewport()->update();
        return;
    }
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    // Page keys move one row less than a page, so a row of context stays in view.
    const int page = std::max(1, visibleRowCount() - 1);
    int column = m_column;
    int row = m_row;
    switch (event->key()) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = rowCount() - 1; break;
    case Qt::Key_Left: column -= 1; break;
    case Qt::Key_Right: column += 1; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit activated();
        return;
    case Qt::Key_Delete:
        emit deleteRequested();
        return;
    case Qt::Key_F2:
        beginTextEdit(m_selected); // refused silently when it may not change
        return;
    default: {
        // Typing edits the selected appointment, or starts a new one in the
        // selected cells; the window's accelerators need Alt.
        const QString text = event->text();
        // Only printable text without Ctrl, Alt or Meta counts as typing. Other keys go to the
        // base class.
        const bool typed = !text.isEmpty() && text.front().isPrint() &&
                           !(event->modifiers() &
                             (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!typed) {
            QAbstractScrollArea::keyPressEvent(event);
        } else if (m_selected >= 0) {
            beginTextEdit(m_selected, text);
        } else {
            emit quickEntryTyped(text);
        }
        return;
    }
    }
    // Moving the cell drops any appointment selection. A change of column always starts a new
    // range.
    selectAppointment(-1);
    setCurrentCell(column, row, extend && column == m_column);
}

bool SchedulerGrid::focusNextPrevChild(bool next)
{
    // Tab steps through the appointments, then on to the next control.
    if (hasFocus() && selectNeighbourAppointment(next))
        return true;
    // Beyond the first or last appointment, Tab moves on to the next control as usual.
    return QAbstractScrollArea::focusNextPrevChild(next);
}
