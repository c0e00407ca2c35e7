#include "SeekBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vortana::screens {

namespace {
QString clock(double seconds)
{
    // Held to a hundred years: a damaged log's time must not overflow the count.
    const qint64 whole = seconds > 0 ? qint64(std::floor(std::min(seconds, 3.2e9))) : 0;
    if (whole >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600)
            .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

SeekBar::SeekBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString SeekBar::timeText(double seconds, double length)
{
    return clock(seconds) + QStringLiteral(" / ") + clock(length);
}

void SeekBar::setPosition(double seconds, double length)
{
    if (seconds == m_position && length == m_length)
        return;
    m_position = seconds;
    m_length = length;
    update();
}

void SeekBar::setColors(const QColor &track, const QColor &fill, const QColor &text)
{
    m_track = track;
    m_fill = fill;
    m_text = text;
    update();
}

void SeekBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_track);
    const int filled = int(std::lround(std::clamp(fraction(), 0.0, 1.0) * width()));
    p.fillRect(QRect(0, 0, filled, height()), m_fill);
    // The thumb: a bright upright a finger's place can be seen by.
    p.fillRect(QRect(std::clamp(filled - 2, 0, std::max(0, width() - 4)), 0, 4, height()), m_text);
    QFont font = this->font();
    font.setPixelSize(std::max(9, height() * 5 / 10));
    font.setBold(true);
    p.setFont(font);
    const QString text = timeText(m_position, m_length);
    // The time reads over the fill and the track alike: a dark halo behind it.
    QPainterPath path;
    const QFontMetrics metrics(font);
    const QPointF origin((width() - metrics.horizontalAdvance(text)) / 2.0,
                         (height() + metrics.ascent() - metrics.descent()) / 2.0);
    path.addText(origin, font, text);
    p.setRenderHint(QPainter::Antialiasing);
    p.strokePath(path, QPen(QColor(0, 0, 0, 200), 3));
    p.fillPath(path, Qt::white);
}

void SeekBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        seekTo(event->position().x());
}

void SeekBar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        seekTo(event->position().x());
}

void SeekBar::seekTo(double x)
{
    if (width() <= 0)
        return;
    emit seekRequested(std::clamp(x / width(), 0.0, 1.0));
}

} // namespace vortana::screens
