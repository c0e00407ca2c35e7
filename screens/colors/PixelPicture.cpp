/*
 * Shows a picture unscaled at the widget's top-left corner and passes pointer events on as
 * signals. Widget and picture share one origin, so a reported position can go straight to pixelAt.
 */
#include "PixelPicture.h"

#include "JpegFile.h"

#include <QMouseEvent>
#include <QPainter>

namespace vortana::screens {

PixelPicture::PixelPicture(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

bool PixelPicture::loadPicture(const QString &path)
{
    // The old picture is replaced after a successful read, so a failed load leaves it and the size
    // untouched.
    const QImage image = ui::ReadJpegFile(path);
    if (image.isNull())
        return false;
    m_picture = image.convertToFormat(QImage::Format_RGB32);
    resize(m_picture.size());
    update();
    return true;
}

std::optional<QColor> PixelPicture::pixelAt(const QPoint &pos) const
{
    if (!rect().contains(pos))
        return std::nullopt;
    // A box resized beyond its picture has bare background there: with a 200 pixel wide picture, x
    // = 250 reads the window colour.
    if (!m_picture.rect().contains(pos))
        return palette().color(QPalette::Window);
    return QColor(m_picture.pixel(pos));
}

void PixelPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void PixelPicture::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->position().toPoint(), event->button(), event->buttons());
}

void PixelPicture::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(event->position().toPoint(), event->buttons());
}

void PixelPicture::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(event->position().toPoint(), event->button(), event->buttons());
}

} // namespace vortana::screens
