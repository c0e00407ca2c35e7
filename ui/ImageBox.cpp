/*
 * Draws a pixmap scaled to the widget, or unscaled after resizing the widget to fit it. Mouse
 * events pass through a click tracker and leave as signals.
 */
#include "ImageBox.h"

#include "ControlTags.h"

#include <QMouseEvent>
#include <QPainter>

namespace vortana::ui {

ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // A null picture keeps the current size, so clearing the box doesn't collapse it.
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void ImageBox::setStretch(bool on)
{
    m_stretch = on;
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    if (!isEnabled())
        p.setOpacity(kDisabledOpacity);
    if (m_stretch)
        p.drawPixmap(rect(), m_picture);
    else
        p.drawPixmap(0, 0, m_picture);
}

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    m_clicks.press(event);
    emit pressed(event->button(), event->buttons());
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Decided before released is emitted, so clicked comes after released.
    const bool click = m_clicks.release(event, rect());
    emit released(event->button(), event->buttons());
    if (click)
        emit clicked();
}

} // namespace vortana::ui
