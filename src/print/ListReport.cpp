/*
 * Builds the printed to-do list. ReadRows turns each result row of the list query into a
 * ListReportRow. The constructor's layOut then wraps every cell into lines once and cuts the rows
 * into per-page slices. paintPage only draws what layOut decided, so the preview, a printer and a
 * PDF get the same pages whatever their resolution. Wrapping is measured on a fixed 1200 dpi image
 * device in the same 10-point Arial the cells are drawn in, and row heights, page breaks and the
 * line height all come from that one measurement.
 */
#include "print/ListReport.h"

#include "common/Clock.h"
#include "common/FieldValues.h"
#include "common/Languages.h"
#include "common/ui/Pictures.h"
#include "model/ListRow.h"
#include "print/PageCanvas.h"
#include "storage/Query.h"

#include <QImage>
#include <QTextLayout>

#include <cmath>

namespace {

// The page and its bands, in millimetres.
constexpr double kMargin = 10.0;
constexpr double kPageHeight = 297.0;
constexpr double kBandWidth = 190.0;
constexpr double kTitleHeight = 13.5;
constexpr double kTitleWithSubtitleHeight = 19.8;
constexpr double kHeadingHeight = 7.9;
constexpr double kFooterHeight = 10.6;
constexpr double kDetailHeight = 7.4;
// kTextTop and kTextBottom pad the text inside a band, and a band is never lower than
// kDetailHeight (see bandHeight).
constexpr double kTextTop = 1.1;
constexpr double kTextBottom = 1.5;
// The body ends above the footer band, 297 − 10 − 10.6 = 276.4 mm from the page's top, and no
// slice may reach below it.
constexpr double kBodyBottom = kPageHeight - kMargin - kFooterHeight;

// The four text columns: left edge and width.
struct Column
{
    double left;
    double width;
};
// Lefts are counted from the left margin, so column 2, the description, runs from 77.7 to 171.1 mm
// on the paper.
constexpr Column kColumns[4] = {{6.9, 31.8}, {40.2, 23.5}, {67.7, 93.4}, {163.0, 25.7}};

// Done rows are drawn grey and struck out; the two deadline colours tint only the when-cell.
const QColor kDoneText(192, 192, 192);
const QColor kOverdue(255, 0, 0);
const QColor kDueSoon(255, 255, 0);

// Looks up the caption under the report's window key, falling back to the given Hungarian text.
QString textOf(const char* key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("TFrepLista"), QString::fromUtf8(key),
                                            QString::fromUtf8(hungarian));
}

// Line breaks are decided once, on a fine grid, so that the preview, the
// printer and the PDF break a text at the same words.
constexpr double kLayoutDpi = 1200.0;
constexpr double kLayoutPxPerMm = kLayoutDpi / 25.4;

QPaintDevice* layoutDevice()
{
    // A 1×1 image is enough, since only its resolution matters to the text layout: 1200 / 0.0254 ≈
    // 47244 dots per metre. The static keeps the image for every call.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(kLayoutDpi / 0.0254));
        image.setDotsPerMeterY(int(kLayoutDpi / 0.0254));
        return image;
    }();
    return &device;
}

QFont layoutFont(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.0);
    font.setBold(bold);
    return font;
}

// Splits text into the lines that fit widthMm at the layout resolution, so 93.4 mm becomes about
// 4412 layout pixels. An empty text still yields one empty line, so every cell counts at least one
// line.
QStringList wrap(QString text, bool bold, double widthMm)
{
    if (text.isEmpty())
        return {QString()};
    // Newlines become line separators so that QTextLayout breaks there inside one paragraph; each
    // separator is removed again from its piece.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, layoutFont(bold), layoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthMm * kLayoutPxPerMm);
        QString piece = text.mid(line.textStart(), line.textLength());
        piece.remove(QChar::LineSeparator);
        // Trimming drops the spaces a break leaves at a line's start or end.
        lines << piece.trimmed();
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{QString()} : lines;
}

double bandHeight(int lines, double lineHeight)
{
    return std::max(kDetailHeight, kTextTop + lines * lineHeight + kTextBottom);
}

// A row with no mark keeps a white when-cell.
QColor markColour(DeadlineMark mark)
{
    switch (mark) {
    case DeadlineMark::Overdue:
        return kOverdue;
    case DeadlineMark::DueSoon:
        return kDueSoon;
    case DeadlineMark::None:
        break;
    }
    return Qt::white;
}

} // namespace

// Runs the list statement with its parameters and builds one row per record. The column indices
// are looked up once, by name, before the loop.
QVector<ListReportRow> ListReport::ReadRows(Database& db, const ListQueryText& query, int when,
                                            const std::function<bool(int)>& progress)
{
    QVector<ListReportRow> rows;
    Query q(db);
    q.setSql(query.statement());
    for (auto it = query.params.constBegin(); it != query.params.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    const DateTimeValue now = AlertNow();
    const auto column = [&q](const char* name) { return q.columnIndex(QString::fromUtf8(name)); };
    const int tip = column("tip"), datumTol = column("datum_tol"), idoTol = column("ido_tol"),
              datumIg = column("datum_ig"), idoIg = column("ido_ig"),
              duration = column("duration"), doneFlag = column("elintezveok"),
              alertNext = column("alert_next"), category = column("kategorianev"),
              leiras = column("leiras"), ugyintezo = column("ugyintezo"),
              recurring = column("ism_tip"), priority = column("prioritas");
    for (; !q.eof(); q.next()) {
        ListReportRow row;
        const QVariant done = q.valueAt(doneFlag);
        // A missing done flag counts as done.
        row.done = done.isNull() || done.toBool();
        row.mikor = CalculateListRow(q.valueAt(tip), q.valueAt(datumTol), q.valueAt(idoTol),
                                     q.valueAt(datumIg), q.valueAt(duration), done,
                                     q.valueAt(alertNext))
                        .mikor;
        row.kategoria = q.valueAt(category).toString();
        row.leiras = q.valueAt(leiras).toString();
        row.ugyintezo = q.valueAt(ugyintezo).toString();
        // A missing recurrence type counts as not recurring. A missing priority counts as 3, so
        // only a stored 5 marks a row important.
        row.recurring = IntOr(q.valueAt(recurring), 0) > 0;
        row.important = IntOr(q.valueAt(priority), 3) == 5;
        // Done rows keep no deadline mark, so their when-cell stays white.
        if (!row.done)
            row.mark = DeadlineMarkOf(OptionalMoment(q.valueAt(datumIg)),
                                      OptionalMoment(q.valueAt(idoIg)), now, when);
        rows.append(row);
        // Progress is reported every 500 rows, after the row is kept. A false answer stops there,
        // so a stopped read holds a multiple of 500 rows.
        if (progress && rows.size() % 500 == 0 && !progress(int(rows.size())))
            break;
    }
    return rows;
}

QString ListReport::SubtitleFor(int whenItem, const QString& itemText)
{
    // Item 0 or below gives no subtitle; item 2 with text x gives "(x)".
    return whenItem > 0 ? u'(' + itemText + u')' : QString();
}

ListReport::ListReport(QVector<ListReportRow> rows, QString subtitle)
    : m_rows(std::move(rows)), m_subtitle(std::move(subtitle))
{
    // The pages are fixed here, so pageCount is known before any page is painted.
    layOut();
}

void ListReport::layOut()
{
    const QFontMetricsF metrics(layoutFont(false), layoutDevice());
    // Line height in millimetres: the layout font's line spacing at 1200 dpi divided by about
    // 47.24 px/mm, never below 4.2 mm.
    m_lineHeight = std::max(4.2, metrics.lineSpacing() / kLayoutPxPerMm);
    m_layout.clear();
    m_layout.reserve(m_rows.size());
    for (const ListReportRow& row : m_rows) {
        RowLayout layout;
        const QString texts[4] = {row.mikor, row.kategoria, row.leiras, row.ugyintezo};
        for (int c = 0; c < 4; ++c) {
            // The description of a row not yet done is printed bold, so it is wrapped bold too.
            // Otherwise the bold text could need more width than was measured.
            layout.cells[c].lines = wrap(texts[c], c == 2 && !row.done, kColumns[c].width);
            layout.lineCount = std::max(layout.lineCount, int(layout.cells[c].lines.size()));
        }
        m_layout.append(layout);
    }

    m_pages.clear();
    // There is always a first page, so an empty list still prints its title, headings and footer.
    m_pages.append(Page{});
    // Rows start 31.4 mm down on the first page, or 37.7 mm with a subtitle. On later pages they
    // start 17.9 mm down, below the headings.
    const double firstTop =
        kMargin + (m_subtitle.isEmpty() ? kTitleHeight : kTitleWithSubtitleHeight) + kHeadingHeight;
    const double pageTop = kMargin + kHeadingHeight;
    double y = firstTop;
    const auto newPage = [&] {
        m_pages.append(Page{});
        y = pageTop;
    };
    for (int r = 0; r < m_layout.size(); ++r) {
        const int lines = m_layout[r].lineCount;
        int from = 0;
        while (from < lines) {
            const double need = bandHeight(lines - from, m_lineHeight);
            const double room = kBodyBottom - y;
            if (need <= room) {
                m_pages.last().slices.append({r, from, lines, y, need, from == 0});
                y += need;
                break;
            }
            // Too tall for what is left: to a fresh page when it fits on one,
            // otherwise as many lines as fit here and the rest on the next.
            const int fit = int(std::floor((room - kTextTop - kTextBottom) / m_lineHeight));
            const bool fitsOnAPage = need <= kBodyBottom - pageTop;
            // A row's start goes whole to the next page if it fits on an empty one, which offers
            // 276.4 − 17.9 = 258.5 mm. A continuation is split again rather than moved. When not
            // even one line fits, a new page is started.
            if ((from == 0 && fitsOnAPage) || fit < 1) {
                newPage();
                continue;
            }
            const double height = kTextTop + fit * m_lineHeight + kTextBottom;
            m_pages.last().slices.append({r, from, from + fit, y, height, from == 0});
            from += fit;
            newPage();
        }
    }
}

void ListReport::paintPage(QPainter& painter, int page, double pxPerMm) const
{
    // Page numbers outside the laid-out pages draw nothing.
    if (page < 0 || page >= m_pages.size())
        return;
    PageCanvas canvas(painter, pxPerMm);
    // Saving and restoring keep the hints, pen and font set here off the caller's painter, which
    // paintAllPages reuses for every page.
    painter.save();
    // Without antialiasing, thin rules and fills keep sharp edges; icons are still scaled
    // smoothly.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QSizeF size = pageSizeMm();
    canvas.fill(0, 0, size.width(), size.height(), Qt::white);
    double headingTop = kMargin;
    // Only the first page carries the title, and its headings sit below it.
    if (page == 0) {
        paintTitle(canvas);
        headingTop += m_subtitle.isEmpty() ? kTitleHeight : kTitleWithSubtitleHeight;
    }
    paintColumnHeadings(canvas, headingTop);
    for (const Slice& slice : m_pages[page].slices)
        paintSlice(canvas, slice);
    paintFooter(canvas, page);
    painter.restore();
}

void ListReport::paintTitle(PageCanvas& canvas) const
{
    QPainter& p = canvas.painter();
    p.setPen(Qt::black);
    p.setFont(canvas.font(24, true));
    p.drawText(canvas.rect(kMargin, kMargin + 1.6, kBandWidth, 9.5), Qt::AlignHCenter | Qt::AlignTop,
               textOf("QRLabel1.Caption", "Teendők"));
    // The subtitle sits 10.8 mm below the margin, inside the 19.8 mm band that layOut reserved for
    // it.
    if (!m_subtitle.isEmpty()) {
        p.setFont(canvas.font(14));
        p.drawText(canvas.rect(kMargin, kMargin + 10.8, kBandWidth, 7), Qt::AlignHCenter | Qt::AlignTop,
                   m_subtitle);
    }
}

void ListReport::paintColumnHeadings(PageCanvas& canvas, double top) const
{
    canvas.fill(kMargin, top, kBandWidth, kHeadingHeight, QColor(245, 245, 245));
    canvas.line(kMargin, top + kHeadingHeight, kMargin + kBandWidth, top + kHeadingHeight,
                Qt::black, 0.5);
    QPainter& p = canvas.painter();
    p.setPen(Qt::black);
    p.setFont(canvas.font(12));
    const QString titles[4] = {textOf("QRLabel2.Caption", "Időpont"),
                               textOf("QRLabel3.Caption", "Kategória"),
                               textOf("QRLabel4.Caption", "Leírás"),
                               textOf("QRLabel5.Caption", "Ügyintéző")};
    // Each heading gets 20 mm more than its column so that it is not cut at the column's edge.
    for (int c = 0; c < 4; ++c)
        p.drawText(canvas.rect(kMargin + kColumns[c].left, top + kTextTop, kColumns[c].width + 20, 6),
                   Qt::AlignLeft | Qt::AlignTop, titles[c]);
}

void ListReport::paintSlice(PageCanvas& canvas, const Slice& slice) const
{
    const ListReportRow& row = m_rows[slice.row];
    const RowLayout& layout = m_layout[slice.row];
    QPainter& p = canvas.painter();
    const double x = kMargin;
    // The when-cell's background shows how close the deadline is.
    canvas.fill(x + kColumns[0].left, slice.top + kTextTop - 0.3, kColumns[0].width,
                slice.height - kTextTop - kTextBottom + 0.6, markColour(row.mark));
    // Icons belong to the row, so only its first slice draws them. The recurring icon goes in the
    // margin left of the when-column, and the exclamation mark goes between the category and
    // description columns.
    if (slice.rowStart) {
        if (row.recurring)
            p.drawPixmap(canvas.rect(x + 1.3, slice.top + 1.3, 4.2, 4.2),
                         Pictures::small(Pictures::kRecurring), QRectF());
        if (row.important)
            p.drawPixmap(canvas.rect(x + 65.1, slice.top + 0.8, 1.6, 4.2), Pictures::exclamation(),
                         QRectF());
    }
    for (int c = 0; c < 4; ++c) {
        // Fonts follow the wrapping in layOut: the description is bold for open rows, and done
        // rows are grey and struck out.
        QFont font = canvas.font(10, c == 2 && !row.done);
        font.setStrikeOut(row.done);
        p.setFont(font);
        p.setPen(row.done ? kDoneText : QColor(Qt::black));
        const QStringList& lines = layout.cells[c].lines;
        // Cells have different line counts, so a short cell stops at its own last line while the
        // slice covers the tallest cell.
        for (int l = slice.firstLine; l < slice.lastLine && l < lines.size(); ++l) {
            const double top = slice.top + kTextTop + (l - slice.firstLine) * m_lineHeight;
            // The 2 mm of slack beyond the column width lets a line measured at 1200 dpi draw
            // uncut.
            p.drawText(canvas.rect(x + kColumns[c].left, top, kColumns[c].width + 2, m_lineHeight),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[l]);
        }
    }
    // A thin grey rule closes each slice, also where a row continues on the next page.
    canvas.line(x, slice.top + slice.height, x + kBandWidth, slice.top + slice.height,
                QColor(160, 160, 160), 0.1);
}

void ListReport::paintFooter(PageCanvas& canvas, int page) const
{
    QString label = textOf("QRSysData1.Text", "Oldalszám: ");
    // The number never touches its label.
    if (!label.contains(QStringLiteral(": ")))
        label += u' ';
    QPainter& p = canvas.painter();
    p.setPen(Qt::black);
    p.setFont(canvas.font(10, false, true));
    // The page number is right-aligned in a box from 156.1 to 197.9 mm across, 4.2 mm below the
    // body's end; page 0 prints as 1.
    p.drawText(canvas.rect(kMargin + 146.1, kBodyBottom + 4.2, 187.9 - 146.1, 5),
               Qt::AlignRight | Qt::AlignTop, label + QString::number(page + 1));
}
