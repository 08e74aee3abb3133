#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

// Drawing in millimetres and points on any device: the preview's image, a
// printer, a PDF file. Coordinates are turned into device pixels here, and a
// font of n points comes out n points high whatever the device's resolution.
class PageCanvas
{
public:
    PageCanvas(QPainter& painter, double pxPerMm) : m_painter(painter), m_pxPerMm(pxPerMm) {}

    [[nodiscard]] QPainter& painter() { return m_painter; }
    [[nodiscard]] double px(double mm) const { return mm * m_pxPerMm; }
    [[nodiscard]] QRectF rect(double left, double top, double width, double height) const
    {
        return {px(left), px(top), px(width), px(height)};
    }
    [[nodiscard]] QFont font(double points, bool bold = false, bool italic = false) const
    {
        QFont f(QStringLiteral("Arial"));
        const int dpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 96;
        f.setPointSizeF(points * m_pxPerMm * 25.4 / dpi);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }
    void fill(double left, double top, double width, double height, const QColor& color)
    {
        m_painter.fillRect(rect(left, top, width, height), color);
    }
    // A line of the given width in millimetres.
    void line(double x1, double y1, double x2, double y2, const QColor& color, double widthMm)
    {
        m_painter.setPen(QPen(color, std::max(1.0, px(widthMm))));
        m_painter.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
    }

private:
    QPainter& m_painter;
    double m_pxPerMm;
};
