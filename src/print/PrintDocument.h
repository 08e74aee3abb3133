#pragma once

#include <QSizeF>

class QPainter;

// Pages laid out once, drawn on the preview, a printer or a PDF file alike.
// Everything is measured in millimetres from the paper's top left corner; a
// page is drawn on a painter whose origin is that corner, pxPerMm device
// pixels to the millimetre (see PageCanvas).
class PrintDocument
{
public:
    virtual ~PrintDocument() = default;

    [[nodiscard]] virtual int pageCount() const = 0;
    [[nodiscard]] virtual QSizeF pageSizeMm() const = 0;
    [[nodiscard]] virtual bool landscape() const { return pageSizeMm().width() > pageSizeMm().height(); }
    // How far "Nagy" enlarges the page, in per cent.
    [[nodiscard]] virtual int bigZoomPercent() const = 0;
    virtual void paintPage(QPainter& painter, int page, double pxPerMm) const = 0;
};
