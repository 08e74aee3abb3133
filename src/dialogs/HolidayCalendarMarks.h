#pragma once

#include <QObject>

#include <functional>

class HolidayCalendar;
class QCalendarWidget;

// Marks Hungary's public holidays and rest days on a month calendar in red,
// with the day's name as its tip; a swapped working Saturday shows as a
// working day. The marks follow the month shown, the language, and the
// holiday setting, which is asked each time the calendar shows.
class HolidayCalendarMarks : public QObject
{
    Q_OBJECT

public:
    // holidays gives the calendar in force, or null while the setting is off.
    HolidayCalendarMarks(QCalendarWidget* calendar,
                         std::function<const HolidayCalendar*()> holidays);

    // Sets the marks again for the month shown.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCalendarWidget* m_calendar;
    std::function<const HolidayCalendar*()> m_holidays;
};
