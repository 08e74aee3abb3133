#pragma once

#include "model/ListQuery.h"
#include "print/PrintDocument.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Database;
class PageCanvas;

// One row of the printed list, with what decides its look.
struct ListReportRow
{
    QString mikor;
    QString kategoria;
    QString leiras;
    QString ugyintezo;
    bool done = false;
    bool recurring = false;
    bool important = false; // prioritas 5, printed done or not
    DeadlineMark mark = DeadlineMark::None;
};

// The printed to-do list (TFrepLista): A4 portrait, 10 mm margins, a title
// band on the first page ("Teendők", and the "when" filter in brackets when
// one is chosen), column headings and a page-number footer on every page, and
// one band per listed to-do in list order. A band grows with wrapped text and
// continues on the next page when it does not fit on one.
class ListReport : public PrintDocument
{
public:
    // Reads every row of the list statement; progress(rows read) returning
    // false stops the reading, and the report then holds the rows read.
    static QVector<ListReportRow> ReadRows(Database& db, const ListQueryText& query, int when,
                                           const std::function<bool(int)>& progress = {});

    ListReport(QVector<ListReportRow> rows, QString subtitle);

    [[nodiscard]] int pageCount() const override { return int(m_pages.size()); }
    [[nodiscard]] QSizeF pageSizeMm() const override { return {210.0, 297.0}; }
    [[nodiscard]] int bigZoomPercent() const override { return 200; }
    void paintPage(QPainter& painter, int page, double pxPerMm) const override;

    // The subtitle of a "when" filter item: its text in brackets, none for the first.
    [[nodiscard]] static QString SubtitleFor(int whenItem, const QString& itemText);

private:
    // A piece of one row's band on one page: lines [firstLine, lastLine) of each cell.
    struct Slice
    {
        int row = 0;
        int firstLine = 0;
        int lastLine = 0;
        double top = 0;    // mm from the page's top
        double height = 0; // mm
        bool rowStart = false;
    };
    struct Page
    {
        QVector<Slice> slices;
    };
    struct Cell
    {
        QStringList lines;
    };
    struct RowLayout
    {
        Cell cells[4]; // when, category, description, clerk
        int lineCount = 1;
    };

    void layOut();
    void paintTitle(PageCanvas& canvas) const;
    void paintColumnHeadings(PageCanvas& canvas, double top) const;
    void paintSlice(PageCanvas& canvas, const Slice& slice) const;
    void paintFooter(PageCanvas& canvas, int page) const;

    QVector<ListReportRow> m_rows;
    QVector<RowLayout> m_layout;
    QString m_subtitle;
    QVector<Page> m_pages;
    double m_lineHeight = 4.8; // mm, of the detail font
};
