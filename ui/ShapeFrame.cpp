/*
 * Paints an unfilled black outline just inside the widget's edges, in one of six shapes. The
 * setters only store values and schedule a repaint; the geometry is worked out anew in each paint.
 */
#include "ShapeFrame.h"

#include <QPainter>

namespace vortana::ui {

ShapeFrame::ShapeFrame(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeFrame::setShape(Shape shape)
{
    m_shape = shape;
    update();
}

void ShapeFrame::setBorderWidth(int pixels)
{
    // Negative widths become 0, which paints nothing.
    m_borderWidth = qMax(0, pixels);
    update();
}

void ShapeFrame::paintEvent(QPaintEvent *)
{
    if (m_borderWidth <= 0 || width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing,
                    m_shape != Shape::Rectangle && m_shape != Shape::Square);
    // A pen wider than the frame itself would only fill it; keep it inside.
    const int pen = qMin(m_borderWidth, qMax(1, qMin(width(), height()) / 2));
    p.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so insetting by half the pen keeps its outer edge on the
    // widget's edge. In a 100 by 40 frame with pen 4, r starts at (2, 2) and measures 96 by 36; a
    // circle then becomes 36 wide, starting at x = 32.
    const qreal half = pen / 2.0;
    QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    if (m_shape == Shape::Square || m_shape == Shape::Circle || m_shape == Shape::RoundedSquare) {
        const qreal side = qMin(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    switch (m_shape) {
    case Shape::Rectangle:
    case Shape::Square:
        p.drawRect(r);
        break;
    case Shape::Oval:
    case Shape::Circle:
        p.drawEllipse(r);
        break;
    case Shape::RoundedRectangle:
    case Shape::RoundedSquare: {
        const qreal radius = qMin(r.width(), r.height()) / 6.0;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    }
}

} // namespace vortana::ui
