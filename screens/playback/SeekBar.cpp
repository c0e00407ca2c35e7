/*
 * Draws the played part of a drive with its time, and turns presses and drags into seek requests.
 * A request only emits a fraction; the bar itself moves when setPosition is called. Painting
 * records the fill width and text it drew, and setPosition compares against that record to choose
 * the region to repaint, so several changes before one paint are still measured from what is on
 * the screen.
 */
#include "SeekBar.h"

#include "CentredText.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vortana::screens {

namespace {
QString clock(double seconds)
{
    // Held to a hundred years: a damaged log's time must not overflow the count.
    const qint64 whole = seconds > 0 ? qint64(std::floor(std::min(seconds, 3.2e9))) : 0;
    // Hours appear only once needed: 3725 s reads 1:02:05, while 65 s reads 1:05.
    if (whole >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600)
            .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(whole % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The relative luminance of WCAG 2, for the contrast of two colours.
double luminance(const QColor &c)
{
    // The stored channel values are not proportional to light, so each is made linear before the
    // weighted sum.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
} // namespace

SeekBar::SeekBar(QWidget *parent) : QWidget(parent)
{
    // Qt then leaves the background unerased, so paintEvent has to cover every pixel; its track
    // fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString SeekBar::timeText(double seconds, double length)
{
    return clock(seconds) + QStringLiteral(" / ") + clock(length);
}

QColor SeekBar::inkOn(const QColor &plate)
{
    // Against black (0) and white (1): whichever ratio is larger is at least 4.58.
    const double l = luminance(plate);
    // The default track has a luminance near 0.02, which gives black about 1.4 and white about
    // 14.7, so the time is white there.
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

void SeekBar::setPosition(double seconds, double length)
{
    if (seconds == m_position && length == m_length)
        return;
    m_position = seconds;
    m_length = length;
    QRegion changed;
    const int filled = filledWidth();
    // A full marker width is added on both sides because the marker is held inside the bar: at
    // fill 0 it covers pixels 0 to 3, all to the right of the fill's edge.
    if (filled != m_shownFilled) {
        // The stretch between the fills, and the marker at both ends.
        const int from = std::min(filled, m_shownFilled) - kMarkerWidth;
        const int to = std::max(filled, m_shownFilled) + kMarkerWidth;
        changed += QRect(from, 0, to - from, height());
    }
    const QString text = timeText(m_position, m_length);
    if (text != m_shownText) {
        // Both plates are needed, as the texts can differ in width; a narrower new plate would
        // leave the edges of the old one behind.
        changed += plateFor(m_shownText);
        changed += plateFor(text);
    }
    if (!changed.isEmpty())
        update(changed & rect());
}

void SeekBar::setColors(const QColor &track, const QColor &fill, const QColor &text)
{
    m_track = track;
    m_fill = fill;
    m_text = text;
    update();
}

int SeekBar::filledWidth() const
{
    return int(std::lround(std::clamp(fraction(), 0.0, 1.0) * width()));
}

QFont SeekBar::timeFont() const
{
    QFont font = this->font();
    // The plate leaves a fifth of the height above and below for the fill and marker.
    font.setPixelSize(std::max(8, height() * 5 / 10));
    font.setBold(true);
    return font;
}

QRect SeekBar::plateFor(const QString &text) const
{
    if (text.isEmpty())
        return {};
    // At a height of 40 the margin is 8, leaving a strip of 24 for text of 20 pixels. paintEvent
    // has to centre the text in the same strip, or it would sit off its plate.
    const int margin = std::max(2, height() / 5);
    const QRect inner = rect().adjusted(0, margin, 0, -margin);
    const QRect ink = ui::CentredTextBounds(timeFont(), layoutDirection(), inner, text);
    const int pad = std::max(2, height() / 6);
    return ink.adjusted(-pad, 0, pad, 0) & rect();
}

QRect SeekBar::plateRect() const
{
    return plateFor(m_shownText);
}

QRect SeekBar::markerRect() const
{
    const int filled = filledWidth();
    return QRect(std::clamp(filled - kMarkerWidth / 2, 0, std::max(0, width() - kMarkerWidth)), 0,
                 kMarkerWidth, height());
}

void SeekBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void SeekBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void SeekBar::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    m_shownFilled = filledWidth();
    // Set before plateRect is called, since the plate is measured from this text.
    m_shownText = timeText(m_position, m_length);
    const QRect plate = plateRect();
    // A piece at a time, each a plain fill within one rectangle.
    for (const QRect &piece : event->region()) {
        // The text is drawn whole for each piece it touches, and the clip keeps it from being
        // painted again over pixels outside that piece.
        p.setClipRect(piece);
        p.fillRect(piece, m_track);
        p.fillRect(QRect(0, 0, m_shownFilled, height()) & piece, m_fill);
        // The marker: a bright upright a finger's place can be seen by.
        for (const QRect &part : QRegion(markerRect() & piece) - plate)
            p.fillRect(part, m_text);
        if (plate.intersects(piece)) {
            p.fillRect(plate & piece, m_track);
            p.setFont(timeFont());
            p.setPen(inkOn(m_track));
            const int margin = std::max(2, height() / 5);
            ui::DrawCentredText(p, rect().adjusted(0, margin, 0, -margin), m_shownText);
        }
    }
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
    // A drag can go on past the widget's edges, where x is negative or beyond the width; those
    // places ask for the start or the end.
    emit seekRequested(std::clamp(x / width(), 0.0, 1.0));
}

} // namespace vortana::screens
