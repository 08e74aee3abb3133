/*
 * Prints a day or week grid of appointments onto paper: one column per day, time rows down the
 * left, and each appointment as a coloured box with its description. The constructor takes the
 * days, the appointments, a row granularity in minutes and an optional holiday calendar. pageCount
 * and pageSizeMm tell the caller how many pages to ask for and on what paper, and paintPage then
 * draws one page at a time in millimetres through PageCanvas. Appointments are placed by the same
 * layout object as the screen grid, working in hundredths of a millimetre, and clipped to the rows
 * of the page being drawn.
 */
#include "print/GridPrint.h"

#include "common/DateFormat.h"
#include "common/Languages.h"
#include "common/ui/Pictures.h"
#include "print/PageCanvas.h"

#include <cmath>

namespace {

// All lengths are in millimetres on the page.
constexpr double kMargin = 10.0;
constexpr double kTitleHeight = 9.0;
constexpr double kHeaderHeight = 10.0;
// With a holiday's name under the date and the weekday.
constexpr double kNamedHeaderHeight = 14.0;
const QColor kHolidayTint(255, 225, 225);
constexpr double kTimeColumnWidth = 14.0;
// Placement works in whole units; a hundredth of a millimetre is fine enough.
constexpr int kUnitsPerMm = 100;

// The title comes from the language table for the list window's heading label, with the third
// argument passed as its built-in text.
QString titleText()
{
    return Languages::instance().windowText(QStringLiteral("TFrepLista"),
                                            QStringLiteral("QRLabel1.Caption"),
                                            QStringLiteral("Teendők"));
}

QColor colourOf(const AppointmentRgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

GridPrint::GridPrint(QVector<QDate> days, QVector<Appointment> appointments, int granularity,
                     const HolidayCalendar* holidays)
    : m_days(std::move(days)), m_appointments(std::move(appointments)), m_layout(granularity),
      m_holidays(holidays)
{
}

// An out-of-range column gives an empty list, and with no calendar the title gets an empty
// HolidayInfo.
QStringList GridPrint::columnTitle(int column) const
{
    if (column < 0 || column >= m_days.size())
        return {};
    const QDate& day = m_days[column];
    return DayColumnTitle(day, m_holidays ? m_holidays->dayInfo(day) : HolidayInfo());
}

// At 60-minute granularity a whole day of 24 rows fits one page; any other granularity gets 48
// rows per page, so 30-minute rows also fit one page.
int GridPrint::rowsPerPage() const
{
    return m_layout.granularity() == 60 ? 24 : 48;
}

int GridPrint::pageCount() const
{
    // Rounds up, so a partly filled last page still counts: 96 quarter-hour rows at 48 per page
    // give 2 pages.
    return (m_layout.rowCount() + rowsPerPage() - 1) / rowsPerPage();
}

// More than one day prints in landscape A4 (297 × 210 mm); a single day prints in portrait.
QSizeF GridPrint::pageSizeMm() const
{
    // Seven columns need the paper's length.
    return m_days.size() > 1 ? QSizeF(297.0, 210.0) : QSizeF(210.0, 297.0);
}

void GridPrint::paintPage(QPainter& painter, int page, double pxPerMm) const
{
    // A page outside the count or an empty day list draws nothing, which also keeps columnWidth
    // from dividing by zero.
    if (page < 0 || page >= pageCount() || m_days.isEmpty())
        return;
    PageCanvas canvas(painter, pxPerMm);
    painter.save();
    const QSizeF size = pageSizeMm();
    canvas.fill(0, 0, size.width(), size.height(), Qt::white);

    const double left = kMargin + kTimeColumnWidth;
    const double right = size.width() - kMargin;
    const int columns = int(m_days.size());
    QVector<QStringList> titles;
    bool named = false;
    for (int c = 0; c < columns; ++c) {
        titles << columnTitle(c);
        // A title longer than two lines carries a holiday's name, and then every column gets the
        // taller header.
        named = named || titles.last().size() > 2;
    }
    const double headerTop = kMargin + kTitleHeight;
    const double bodyTop = headerTop + (named ? kNamedHeaderHeight : kHeaderHeight);
    const double bodyHeight = size.height() - kMargin - bodyTop;
    const int rows = rowsPerPage();
    const double rowHeight = bodyHeight / rows;
    const double columnWidth = (right - left) / columns;
    // lastRow is exclusive; for page 1 of 96 rows, firstRow is 48 and lastRow is 96.
    const int firstRow = page * rows;
    const int lastRow = std::min(m_layout.rowCount(), firstRow + rows); // past the page's last

    painter.setPen(Qt::black);
    painter.setFont(canvas.font(14, true));
    painter.drawText(canvas.rect(kMargin, kMargin, size.width() - 2 * kMargin, kTitleHeight),
                     Qt::AlignHCenter | Qt::AlignTop, titleText());

    // Column titles: the short date over the weekday, and a holiday's name;
    // a holiday's column is tinted down to the page's last row.
    painter.setFont(canvas.font(9));
    for (int c = 0; c < columns; ++c) {
        // A title only has a third line when a holiday calendar was given, so m_holidays is set
        // whenever the next line reads it.
        const bool marked = titles[c].size() > 2; // only with holidays given
        if (marked && IsDayOff(m_days[c], m_holidays->dayInfo(m_days[c])))
            canvas.fill(left + c * columnWidth, headerTop, columnWidth,
                        bodyTop - headerTop + (lastRow - firstRow) * rowHeight, kHolidayTint);
        painter.setPen(Qt::black);
        painter.drawText(
            canvas.rect(left + c * columnWidth, headerTop + 0.8, columnWidth, bodyTop - headerTop),
            Qt::AlignHCenter | Qt::AlignTop, titles[c].join(u'\n'));
    }
    // Row headers and lines.
    for (int row = firstRow; row <= lastRow; ++row) {
        // The loop runs to lastRow inclusive so that the page's bottom line is drawn, and that
        // line is always drawn heavy as an hour line.
        const double y = bodyTop + (row - firstRow) * rowHeight;
        const int minute = m_layout.firstMinuteOfRow(row);
        const bool hour = row == lastRow || minute % 60 == 0;
        canvas.line(hour ? kMargin : left, y, right, y, Qt::black, hour ? 0.2 : 0.05);
        // Hour rows are always labelled, while finer rows are labelled only when at least 3.5 mm
        // tall; the bottom line is never labelled.
        if (row < lastRow && (hour || rowHeight >= 3.5)) {
            painter.setPen(Qt::black);
            painter.setFont(canvas.font(hour ? 8 : 6));
            painter.drawText(canvas.rect(kMargin, y + 0.3, kTimeColumnWidth - 1.5, rowHeight),
                             Qt::AlignRight | Qt::AlignTop,
                             hour ? QStringLiteral("%1:00").arg(minute / 60, 2, 10, QLatin1Char('0'))
                                  : QStringLiteral(":%1").arg(minute % 60, 2, 10, QLatin1Char('0')));
        }
    }
    // columns + 1 vertical lines close both sides of the grid.
    for (int c = 0; c <= columns; ++c)
        canvas.line(left + c * columnWidth, headerTop, left + c * columnWidth, bodyTop + (lastRow - firstRow) * rowHeight,
                    Qt::black, 0.2);
    canvas.line(kMargin, headerTop, right, headerTop, Qt::black, 0.2);
    canvas.line(kMargin, headerTop, kMargin, bodyTop + (lastRow - firstRow) * rowHeight, Qt::black, 0.2);

    // The appointments, placed as on the screen, in whole hundredths of a millimetre.
    const int unitRow = int(std::lround(rowHeight * kUnitsPerMm));
    // Subtracting this from an item's y moves it from the day's full height onto this page.
    const int pageTopUnits = m_layout.yOfMinute(m_layout.firstMinuteOfRow(firstRow), unitRow);
    const int pageBottomUnits = pageTopUnits + (lastRow - firstRow) * unitRow;
    // Items that span a page break are cut at the body's edges by this clip.
    painter.setClipRect(canvas.rect(left, bodyTop, right - left, (lastRow - firstRow) * rowHeight));
    for (int c = 0; c < columns; ++c) {
        std::vector<AgendaItem> items;
        for (int i = 0; i < m_appointments.size(); ++i) {
            if (const auto item = AgendaItemOn(m_appointments[i], m_days[c], i))
                items.push_back(*item);
        }
        const int columnLeft = int(std::lround((left + c * columnWidth) * kUnitsPerMm));
        const int columnUnits = int(std::lround(columnWidth * kUnitsPerMm));
        for (const AgendaPlacement& placed :
             m_layout.layoutColumn(items, {columnLeft, columnUnits, unitRow})) {
            const AgendaRect& r = placed.rect;
            // Items wholly above or below this page are skipped.
            if (r.y + r.height <= pageTopUnits || r.y >= pageBottomUnits)
                continue;
            const Appointment& a = m_appointments[placed.id];
            // The small insets keep neighbouring boxes from touching.
            const double x = double(r.x) / kUnitsPerMm + 0.3;
            const double y = bodyTop + double(r.y - pageTopUnits) / kUnitsPerMm + 0.2;
            const double w = double(r.width) / kUnitsPerMm - 0.6;
            const double h = double(r.height) / kUnitsPerMm - 0.4;
            canvas.fill(x, y, w, h, colourOf(a.color));
            // The bar is at most 1.2 mm wide, and never more than a third of a narrow box.
            canvas.fill(x, y, std::min(1.2, w / 3), h, colourOf(a.barColor));
            // Keeps the outline at least one pixel wide at low resolutions.
            painter.setPen(QPen(Qt::black, std::max(1.0, canvas.px(0.1))));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(canvas.rect(x, y, w, h));
            double textLeft = x + 1.8;
            // The category picture is drawn only when a box is wider than 20 mm, and the text then
            // starts after it.
            if (a.picture >= 0 && w > 20) {
                painter.drawPixmap(canvas.rect(textLeft, y + 0.5, 3.5, 3.5),
                                   Pictures::category(a.picture), QRectF());
                textLeft += 4.2;
            }
            QFont font = canvas.font(8);
            font.setStrikeOut(a.done);
            painter.setFont(font);
            painter.setPen(a.done ? QColor(128, 128, 128) : QColor(Qt::black));
            const QRectF textRect = canvas.rect(textLeft, y + 0.3, x + w - textLeft - 0.5, h - 0.4);
            // The nested clip keeps the wrapped text inside its box, and restore brings back the
            // page clip for the next item.
            painter.save();
            painter.setClipRect(textRect, Qt::IntersectClip);
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, a.description);
            painter.restore();
        }
    }
    painter.restore();
}
