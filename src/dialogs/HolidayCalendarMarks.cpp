/*
 * Colours the days of a QCalendarWidget from a HolidayCalendar that a callback supplies. The
 * constructor ties refresh to page changes, language changes and the calendar's Show event. Each
 * refresh first clears every date format, then sets one format per marked day over the shown month
 * plus a margin on each side. Rest days become bold red, and swapped working days take the
 * palette's normal text colour; each marked day gets its name as the tooltip.
 */
#include "dialogs/HolidayCalendarMarks.h"

#include "common/Languages.h"
#include "model/Holidays.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QTextCharFormat>

namespace {

// The shown month's grid reaches into the months before and after it.
constexpr int kMarginDays = 14;

} // namespace

HolidayCalendarMarks::HolidayCalendarMarks(QCalendarWidget* calendar,
                                           std::function<const HolidayCalendar*()> holidays)
    : QObject(calendar), m_calendar(calendar), m_holidays(std::move(holidays))
{
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &HolidayCalendarMarks::refresh);
    connect(&Languages::instance(), &Languages::languageChanged, this,
            &HolidayCalendarMarks::refresh);
    // The filter catches each Show, so the callback, and with it the holiday setting, is asked
    // again every time the calendar appears.
    m_calendar->installEventFilter(this);
}

bool HolidayCalendarMarks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_calendar && event->type() == QEvent::Show)
        refresh();
    return QObject::eventFilter(watched, event);
}

void HolidayCalendarMarks::refresh()
{
    // Only the calendar's own formats are dropped: this class sets no others.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    // An empty callback or a null result leaves the calendar with no marks, because they were all
    // cleared above.
    const HolidayCalendar* holidays = m_holidays ? m_holidays() : nullptr;
    if (!holidays)
        return;
    const QDate first(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    if (!first.isValid())
        return;
    // For a page showing March of a non-leap year, the loop runs from 15 February (1 March minus
    // 14 days) through 15 April (1 April plus 14), which covers the grid's spill into both
    // neighbouring months.
    const QDate last = first.addMonths(1).addDays(kMarginDays);
    // The weekend's red is the weekdays' format, which a day's own format overrides.
    const QColor workdayText = m_calendar->palette().color(QPalette::Text);
    for (QDate day = first.addDays(-kMarginDays); day.isValid() && day <= last;
         day = day.addDays(1)) {
        const HolidayInfo info = holidays->dayInfo(day);
        if (!info.isMarked())
            continue;
        QTextCharFormat format;
        // A swapped working Saturday still needs its own format; without it, the calendar's
        // weekend red would show on that day.
        if (info.kind == DayKind::SwappedWorkday) {
            format.setForeground(workdayText);
        } else {
            format.setForeground(Qt::red);
            format.setFontWeight(QFont::Bold);
        }
        format.setToolTip(info.name);
        m_calendar->setDateTextFormat(day, format);
    }
}
