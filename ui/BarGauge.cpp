#include "BarGauge.h"

#include "CentredText.h"
#include "PaintHoldingYield.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace vortana::ui {

namespace {
// The fill of a gauge without a bar picture, as before any skin loads.
const QColor kPlainFill(0, 0, 128);
} // namespace

BarGauge::BarGauge(QWidget *parent) : QWidget(parent), m_state(&m_ownState)
{
    setAutoFillBackground(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    followBackColor();
    connect(&m_ownState, &GaugeState::changed, this, &BarGauge::stateChanged);
}

void BarGauge::setState(GaugeState *state)
{
    if (!state)
        state = &m_ownState;
    if (state == m_state)
        return;
    if (m_state && m_state != &m_ownState)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (state != &m_ownState) {
        connect(state, &GaugeState::changed, this, &BarGauge::stateChanged);
        // A state that goes away leaves the gauge painting its own.
        connect(state, &QObject::destroyed, this, [this] {
            m_state = &m_ownState;
            update();
        });
    }
    stateChanged();
}

void BarGauge::setSegments(bool on)
{
    m_segments = on;
    update();
}

void BarGauge::setBarPicture(const QPixmap &picture)
{
    m_barPicture = picture;
    m_stretched = QPixmap();
    update();
}

const QPixmap &BarGauge::stretchedBar(QSize size)
{
    if (m_barPicture.isNull() || m_stretched.size() == size)
        return m_barPicture.isNull() ? m_barPicture : m_stretched;
    // Drawn the way the gauge drew it onto itself, so the pixels are the same.
    m_stretched = QPixmap(size);
    if (m_barPicture.hasAlphaChannel())
        m_stretched.fill(Qt::transparent); // else the picture covers every pixel
    QPainter p(&m_stretched);
    p.drawPixmap(QRect(QPoint(0, 0), size), m_barPicture);
    return m_stretched;
}

void BarGauge::setTextVisible(bool on)
{
    m_textVisible = on;
    update();
}

double BarGauge::fillFraction(qint32 value, qint32 min, qint32 max)
{
    if (min == max)
        return value >= max ? 1.0 : 0.0;
    // In 64 bits: Max - Min of two 32-bit values overflows 32 bits.
    const double f = double(qint64(value) - min) / double(qint64(max) - min);
    return std::clamp(f, 0.0, 1.0);
}

int BarGauge::segmentWidth(int barHeight)
{
    return qMax(2, barHeight * 2 / 3);
}

QRect BarGauge::barRect() const
{
    return rect().adjusted(1, 1, -1, -1);
}

int BarGauge::filledWidth() const
{
    const QRect bar = barRect();
    if (bar.isEmpty())
        return 0;
    return int(std::lround(fillFraction(Value(), Min(), Max()) * double(bar.width())));
}

QString BarGauge::shownText() const
{
    return m_textVisible ? Text() : QString();
}

void BarGauge::showText(const QString &text)
{
    if (text == m_shownText)
        return;
    m_shownText = text;
    m_textBoundsKnown = false;
}

QRect BarGauge::shownTextBounds()
{
    if (!m_textBoundsKnown) {
        m_textBounds = centredTextBounds(font(), layoutDirection(), rect(), m_shownText);
        m_textBoundsKnown = true;
    }
    return m_textBounds;
}

void BarGauge::stateChanged()
{
    // Only the pixels that change are asked for: the stretch of the bar
    // between the old fill and the new, and where the old text and the new
    // one are drawn. A decoder's frame changes a few gauges by a little, and
    // every pixel repainted is drawn, then copied to the display.
    const int filled = filledWidth();
    const QString text = shownText();
    QRegion changed;
    if (filled != m_shownFilled) {
        const QRect bar = barRect();
        const int from = qMin(filled, m_shownFilled);
        changed +=
            QRect(bar.left() + from, bar.top(), qMax(filled, m_shownFilled) - from, bar.height());
    }
    if (text != m_shownText) {
        changed += shownTextBounds();
        showText(text);
        changed += shownTextBounds();
    }
    m_shownFilled = filled;
    if (changed.isEmpty())
        return;
    if (m_repaintAtOnce && isVisible())
        repaintNow(*this);
    else
        update(changed);
}

void BarGauge::followBackColor()
{
    // The paint fills the whole rectangle with the back colour first; only a
    // see-through colour lets what lies beneath show, and then it is painted.
    setAttribute(Qt::WA_OpaquePaintEvent, palette().color(QPalette::Window).alpha() == 255);
}

void BarGauge::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        followBackColor();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        m_textBoundsKnown = false;
    QWidget::changeEvent(event);
}

void BarGauge::resizeEvent(QResizeEvent *event)
{
    m_textBoundsKnown = false;
    QWidget::resizeEvent(event);
}

void BarGauge::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, palette().color(QPalette::Window));

    // A flat one-pixel outline, then the bar inside it. Filled as four
    // edges: the same pixels as a stroked rectangle, at a fraction of its cost.
    const QRect bar = barRect();
    const QColor outline = palette().color(QPalette::Mid);
    if (all.width() > 1 || all.height() > 1) { // a 1 x 1 rectangle strokes nothing
        p.fillRect(QRect(all.left(), all.top(), all.width(), 1), outline);
        if (all.height() > 1)
            p.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), outline);
        if (all.height() > 2) {
            p.fillRect(QRect(all.left(), all.top() + 1, 1, all.height() - 2), outline);
            if (all.width() > 1)
                p.fillRect(QRect(all.right(), all.top() + 1, 1, all.height() - 2), outline);
        }
    }
    const int filled = filledWidth();
    QRegion plainFill; // the pixels filled in the plain colour, without a picture
    if (filled > 0) {
        // The picture stretched along the whole bar once per size, then
        // shown up to the fill piece by piece, each a plain copy.
        const QPixmap &stretched = stretchedBar(bar.size());
        const int step = m_segments ? segmentWidth(bar.height()) + kSegmentGap : filled;
        const int piece = m_segments ? segmentWidth(bar.height()) : filled;
        for (int x = 0; x < filled; x += step) {
            const QRect part(x, 0, qMin(piece, filled - x), bar.height());
            if (stretched.isNull()) {
                p.fillRect(part.translated(bar.topLeft()), kPlainFill);
                plainFill += part.translated(bar.topLeft());
            } else {
                p.drawPixmap(bar.topLeft() + part.topLeft(), stretched, part);
            }
        }
    }
    // What the pixels show now, to tell the next change which of them it moves.
    m_shownFilled = filled;
    showText(shownText());
    // Glyphs outside what is repainted would be clipped away one by one.
    if (!m_shownText.isEmpty() && event->region().intersects(shownTextBounds())) {
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        if (plainFill.isEmpty()) {
            drawCentredText(p, all, m_shownText);
            return;
        }
        // Text in the text colour on the plain dark fill cannot be read; where
        // it lies over the fill it takes the back colour instead, as a
        // progress bar's text does, so a full bar reads as well as an empty one.
        p.setClipRegion(QRegion(all) - plainFill);
        drawCentredText(p, all, m_shownText);
        p.setClipRegion(plainFill);
        p.setPen(palette().color(QPalette::Window));
        drawCentredText(p, all, m_shownText);
    }
}

} // namespace vortana::ui
