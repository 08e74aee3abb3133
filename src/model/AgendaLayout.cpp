#include "model/AgendaLayout.h"

#include <algorithm>

namespace {

// Division rounding towards minus infinity: minutes before the first day belong
// to the day before it, not to the first day.
int floorDiv(qint64 a, int b)
{
    const qint64 q = a / b;
    return int((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}

// An item's span as shown: at least one row long, and inside the day.
struct ShownSpan
{
    int start;
    int end;
};

ShownSpan shownSpan(const AgendaItem& item, int granularity)
{
    int start = std::clamp(item.startMinute, 0, kMinutesPerDay);
    int end = std::clamp(item.endMinute, start, kMinutesPerDay);
    if (end - start < granularity) {
        end = start + granularity;
        if (end > kMinutesPerDay) {
            end = kMinutesPerDay;
            start = kMinutesPerDay - granularity;
        }
    }
    return {start, end};
}

} // namespace

bool IsAgendaGranularity(int minutes)
{
    return std::find(kAgendaGranularities.begin(), kAgendaGranularities.end(), minutes) !=
           kAgendaGranularities.end();
}

AgendaLayout::AgendaLayout(int granularityMinutes)
    : m_granularity(IsAgendaGranularity(granularityMinutes) ? granularityMinutes
                                                            : kDefaultAgendaGranularity)
{
}

int AgendaLayout::rowOfMinute(int minute) const
{
    return std::clamp(minute, 0, kMinutesPerDay - 1) / m_granularity;
}

int AgendaLayout::firstMinuteOfRow(int row) const
{
    return std::clamp(row, 0, rowCount() - 1) * m_granularity;
}

int AgendaLayout::yOfMinute(int minute, int rowHeight) const
{
    const qint64 m = std::clamp(minute, 0, kMinutesPerDay);
    return floorDiv(m * rowHeight, m_granularity);
}

int AgendaLayout::minuteAtY(int y, int rowHeight) const
{
    if (rowHeight <= 0)
        return 0;
    return std::clamp(floorDiv(qint64(y) * m_granularity, rowHeight), 0, kMinutesPerDay - 1);
}

std::vector<AgendaPlacement> AgendaLayout::layoutColumn(std::span<const AgendaItem> items,
                                                        const AgendaColumnGeometry& geometry) const
{
    const size_t n = items.size();
    std::vector<ShownSpan> shown(n);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        shown[i] = shownSpan(items[i], m_granularity);
        order[i] = i;
    }
    // Ties keep the given order, so the same items always land in the same lanes.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (shown[a].start != shown[b].start)
            return shown[a].start < shown[b].start;
        if (shown[a].end != shown[b].end)
            return shown[a].end > shown[b].end;
        return a < b;
    });

    std::vector<AgendaPlacement> out(n);
    std::vector<int> laneEnds; // per lane of the open cluster: where its last item ends
    // The earliest of those ends: an item starting before it finds every lane
    // taken without looking, so a day of hundreds of items at one time stays fast.
    int earliestEnd = 0;
    size_t clusterBegin = 0;
    int clusterEnd = 0;
    const auto closeCluster = [&](size_t upTo) {
        const int count = int(laneEnds.size());
        for (size_t k = clusterBegin; k < upTo; ++k)
            out[order[k]].laneCount = count;
        laneEnds.clear();
        clusterBegin = upTo;
    };
    for (size_t k = 0; k < n; ++k) {
        const size_t i = order[k];
        const ShownSpan& s = shown[i];
        // Sorted by start, nothing later can reach back into a cluster this item
        // does not touch.
        if (!laneEnds.empty() && s.start >= clusterEnd)
            closeCluster(k);
        int lane = int(laneEnds.size());
        if (laneEnds.empty() || s.start < earliestEnd) {
            laneEnds.push_back(s.end);
            earliestEnd = lane == 0 ? s.end : std::min(earliestEnd, s.end);
        } else {
            lane = int(std::find_if(laneEnds.begin(), laneEnds.end(),
                                    [&](int end) { return end <= s.start; }) -
                       laneEnds.begin());
            laneEnds[size_t(lane)] = s.end;
            earliestEnd = *std::min_element(laneEnds.begin(), laneEnds.end());
        }
        clusterEnd = clusterBegin == k ? s.end : std::max(clusterEnd, s.end);
        out[i].lane = lane;
    }
    closeCluster(n);

    for (size_t i = 0; i < n; ++i) {
        AgendaPlacement& p = out[i];
        p.id = items[i].id;
        p.continuesNextDay = items[i].continuesNextDay;
        // Lane edges come from one formula, so neighbouring lanes share their edge
        // and the lanes fill the column exactly.
        const qint64 w = geometry.width;
        const int left = geometry.x + int(w * p.lane / p.laneCount);
        const int right = geometry.x + int(w * (p.lane + 1) / p.laneCount);
        const int top = yOfMinute(shown[i].start, geometry.rowHeight);
        p.rect = {left, top, right - left, yOfMinute(shown[i].end, geometry.rowHeight) - top};
    }
    return out;
}

AgendaHit AgendaLayout::hitTest(std::span<const AgendaPlacement> placements, int x, int y)
{
    for (size_t k = placements.size(); k-- > 0;) {
        const AgendaPlacement& p = placements[k];
        const AgendaRect& r = p.rect;
        if (x < r.x || x >= r.x + r.width || y < r.y || y >= r.y + r.height)
            continue;
        const int band = std::min(kResizeBandHeight, r.height / 2);
        const bool onEdge = !p.continuesNextDay && y >= r.y + r.height - band;
        return {onEdge ? AgendaHitPart::LowerEdge : AgendaHitPart::Body, int(k), p.id};
    }
    return {};
}

AgendaDrag::AgendaDrag(int granularityMinutes) : m_rows(granularityMinutes) {}

void AgendaDrag::begin(const AgendaSpan& item, AgendaDragMode mode, QDate pointerDay,
                       int pointerMinute)
{
    // The start is kept inside its day, so that the span's day names the column
    // it starts in.
    m_original.day = item.day;
    m_original = spanAt(item.startMinute, std::max(item.durationMinutes, 0));
    m_current = m_original;
    m_mode = mode;
    m_grabRow = pointerRow(pointerDay, pointerMinute);
    m_active = true;
}

AgendaSpan AgendaDrag::update(QDate pointerDay, int pointerMinute)
{
    if (!m_active)
        return m_current;
    const int row = pointerRow(pointerDay, pointerMinute);
    const int g = m_rows.granularity();
    const int start = m_original.startMinute;
    if (row == m_grabRow) {
        m_current = m_original;
    } else if (m_mode == AgendaDragMode::Move) {
        const int rowStart = start - start % g;
        m_current = spanAt(rowStart + (row - m_grabRow) * g, m_original.durationMinutes);
    } else {
        const int end = std::max((row + 1) * g, start);
        m_current = spanAt(start, end - start);
    }
    return m_current;
}

AgendaSpan AgendaDrag::cancel()
{
    m_active = false;
    m_current = m_original;
    return m_original;
}

AgendaSpan AgendaDrag::finish()
{
    m_active = false;
    return m_current;
}

int AgendaDrag::pointerRow(QDate day, int minute) const
{
    return int(m_original.day.daysTo(day)) * m_rows.rowCount() + m_rows.rowOfMinute(minute);
}

AgendaSpan AgendaDrag::spanAt(int startMinute, int durationMinutes) const
{
    const int days = floorDiv(startMinute, kMinutesPerDay);
    return {m_original.day.addDays(days), startMinute - days * kMinutesPerDay, durationMinutes};
}

WorkingHours WithWorkingHourSettings(WorkingHours current, int startHour, int endHour)
{
    const auto isHour = [](int hour) { return hour >= 0 && hour <= 23; };
    if (isHour(startHour))
        current.startHour = startHour;
    if (isHour(endHour))
        current.endHour = endHour;
    return current;
}

int TopRowKeepingGridFilled(int topRow, int visibleRows, int rowCount)
{
    const int remaining = std::min(visibleRows, rowCount - topRow);
    if (remaining < visibleRows)
        topRow = std::max(0, topRow + remaining - visibleRows + 1);
    return topRow;
}
