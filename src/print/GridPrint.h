#pragma once

#include "model/AgendaLayout.h"
#include "model/Appointments.h"
#include "model/Holidays.h"
#include "print/PrintDocument.h"

#include <QDate>
#include <QVector>

// The day and week grid on paper: the same days and appointments as on the
// screen, placed by the same AgendaLayout, under the title "Teendők", with
// black lines on white. A page holds 24 rows at 60-minute rows, 48 at any
// other length; a week is printed across the page. With holidays given, a
// holiday or rest day is tinted and named in its column's title, as on the
// screen.
class GridPrint : public PrintDocument
{
public:
    GridPrint(QVector<QDate> days, QVector<Appointment> appointments, int granularity,
              const HolidayCalendar* holidays = nullptr);

    [[nodiscard]] int pageCount() const override;
    [[nodiscard]] QSizeF pageSizeMm() const override;
    [[nodiscard]] int bigZoomPercent() const override { return 500; }
    void paintPage(QPainter& painter, int page, double pxPerMm) const override;

    [[nodiscard]] int rowsPerPage() const;
    // A column's title lines, the holiday's name the third.
    [[nodiscard]] QStringList columnTitle(int column) const;

private:
    QVector<QDate> m_days;
    QVector<Appointment> m_appointments;
    AgendaLayout m_layout;
    const HolidayCalendar* m_holidays = nullptr;
};
