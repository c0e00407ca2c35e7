#include "BarGauge.h"

#include "CentredText.h"
#include "PaintHoldingYield.h"

#include <QBackingStore>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace vortana::ui {

namespace {
// The fills of a gauge without pictures, as before any skin loads: navy, and
// the levels' colours.
const QColor kPlainFill(0, 0, 128);
const QColor kPlainWarning(kWarningColour.red, kWarningColour.green, kWarningColour.blue);
const QColor kPlainCritical(kCriticalColour.red, kCriticalColour.green, kCriticalColour.blue);

// Of the back and text colours, the one that stands out more on a fill.
const QColor &inkOn(const QColor &fill, const QColor &back, const QColor &text)
{
    const int f = qGray(fill.rgb());
    return qAbs(qGray(back.rgb()) - f) >= qAbs(qGray(text.rgb()) - f) ? back : text;
}

QColor meanOf(const QPixmap &picture)
{
    if (picture.isNull())
        return {};
    return picture.toImage()
        .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .pixelColor(0, 0);
}

// The outline as four filled edges: the same pixels as a stroked rectangle, at a
// fraction of its cost. An edge outside what is repainted would be clipped away
// whole, so it is left out.
void fillOutline(QPainter &p, const QRect &all, const QRect &reach, const QColor &outline)
{
    const auto edge = [&](const QRect &r) {
        if (r.intersects(reach))
            p.fillRect(r, outline);
    };
    if (all.width() <= 1 && all.height() <= 1) // a 1 x 1 rectangle strokes nothing
        return;
    edge(QRect(all.left(), all.top(), all.width(), 1));
    if (all.height() > 1)
        edge(QRect(all.left(), all.bottom(), all.width(), 1));
    if (all.height() > 2) {
        edge(QRect(all.left(), all.top() + 1, 1, all.height() - 2));
        if (all.width() > 1)
            edge(QRect(all.right(), all.top() + 1, 1, all.height() - 2));
    }
}
} // namespace

const QColor &BarGauge::plainFill(Level level)
{
    switch (level) {
    case Level::Warning:
        return kPlainWarning;
    case Level::Critical:
        return kPlainCritical;
    case Level::Normal:
        break;
    }
    return kPlainFill;
}

BarGauge::BarGauge(QWidget *parent) : QWidget(parent), m_state(&m_ownState)
{
    setAutoFillBackground(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    followBackColor();
    connect(&m_ownState, &GaugeState::changed, this, &BarGauge::stateChanged);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        m_clicks = {}; // the release that follows is no tap
        emit longPressed();
    });
}

void BarGauge::mousePressEvent(QMouseEvent *event)
{
    m_clicks.press(event);
    if (event->button() == Qt::LeftButton)
        m_longPress.start();
    // A gauge answers its presses itself: they do not drag the screen.
    event->accept();
}

void BarGauge::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_longPress.stop();
    if (m_clicks.release(event, rect()))
        emit tapped();
    event->accept();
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
    forgetTextPictures();
    update();
}

void BarGauge::setBarPicture(const QPixmap &picture)
{
    m_barPicture = {picture, {}, {}};
    forgetTextPictures();
    update();
}

void BarGauge::setLevelPictures(const QPixmap &warning, const QPixmap &critical)
{
    m_warningPicture = {warning, {}, meanOf(warning)};
    m_criticalPicture = {critical, {}, meanOf(critical)};
    forgetTextPictures();
    update();
}

void BarGauge::setFlashPhase(bool on)
{
    if (on == m_flashPhase)
        return;
    m_flashPhase = on;
    stateChanged();
}

void BarGauge::setPeakHold(bool on)
{
    if (on == m_peakHold)
        return;
    m_peakHold = on;
    stateChanged();
}

BarGauge::FillPicture &BarGauge::fillPicture(Level level)
{
    switch (level) {
    case Level::Warning:
        return m_warningPicture;
    case Level::Critical:
        return m_criticalPicture;
    case Level::Normal:
        break;
    }
    return m_barPicture;
}

const QPixmap &BarGauge::FillPicture::at(QSize size)
{
    if (source.isNull() || stretched.size() == size)
        return source.isNull() ? source : stretched;
    // Drawn the way the gauge drew it onto itself, so the pixels are the same.
    stretched = QPixmap(size);
    if (source.hasAlphaChannel())
        stretched.fill(Qt::transparent); // else the picture covers every pixel
    QPainter p(&stretched);
    p.drawPixmap(QRect(QPoint(0, 0), size), source);
    return stretched;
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

int BarGauge::widthFor(qint32 value) const
{
    const QRect bar = barRect();
    if (bar.isEmpty())
        return 0;
    return int(std::lround(fillFraction(value, Min(), Max()) * double(bar.width())));
}

int BarGauge::filledWidth() const
{
    return widthFor(Value());
}

QRect BarGauge::glyphRows()
{
    // Measuring the glyphs lays the text out again: kept per text, as its bounds are.
    const auto known = m_glyphRowsOfText.constFind(m_shownText);
    if (known != m_glyphRowsOfText.cend())
        return *known;
    if (m_glyphRowsOfText.size() >= kTextPicturesKept * 8)
        m_glyphRowsOfText.clear();
    return *m_glyphRowsOfText.insert(m_shownText, measuredGlyphRows());
}

QRect BarGauge::measuredGlyphRows() const
{
    // As a centred line lays the text out: the line box centred on the gauge.
    const QFontMetrics metrics(font());
    const QRect ink = metrics.tightBoundingRect(m_shownText);
    const QRect all = rect();
    const int baseline = all.top() + (all.height() - metrics.height()) / 2 + metrics.ascent();
    // A pixel more each way for the glyphs' antialiased edges.
    return QRect(all.left(), baseline + ink.top() - 1, all.width(), ink.height() + 2);
}

QRect BarGauge::peakMark() const
{
    const std::optional<qint32> peak = m_state->PeakValue();
    const QRect bar = barRect();
    if (!m_peakHold || !peak || bar.isEmpty())
        return {};
    // At the end of the stretch the peak fills, inside the bar.
    const int x =
        qBound(0, widthFor(*peak) - kPeakMarkWidth, qMax(0, bar.width() - kPeakMarkWidth));
    return QRect(bar.left() + x, bar.top(), qMin(kPeakMarkWidth, bar.width()), bar.height());
}

Level BarGauge::shownLevel() const
{
    const Level level = m_state->level();
    return level == Level::Critical && !m_flashPhase ? Level::Normal : level;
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
        // A gauge's few texts come back again and again; finding one in the
        // texts laid out for every font costs more than keeping its bounds.
        const auto known = m_boundsOfText.constFind(m_shownText);
        if (known != m_boundsOfText.cend()) {
            m_textBounds = *known;
        } else {
            m_textBounds = CentredTextBounds(font(), layoutDirection(), rect(), m_shownText);
            if (m_boundsOfText.size() >= kTextPicturesKept * 8)
                m_boundsOfText.clear();
            m_boundsOfText.insert(m_shownText, m_textBounds);
        }
        m_textBoundsKnown = true;
    }
    return m_textBounds;
}

void BarGauge::stateChanged()
{
    // Only the pixels that change are asked for: the stretch of the bar
    // between the old fill and the new, and where the old text and the new
    // one are drawn. A decoder's frame changes a few gauges by a little, and
    // every pixel repainted is drawn, then copied to the display. Each piece
    // is taken across the gauge's whole height, as the text's place is, so
    // the pieces join into a few side by side and each goes to the display
    // as one image rather than in bands.
    const int filled = filledWidth();
    const QString text = shownText();
    const Level level = shownLevel();
    const QRect peak = peakMark();
    QRegion changed;
    const auto columns = [&](int left, int width) {
        if (width > 0)
            changed += QRect(left, 0, width, height());
    };
    const QRect bar = barRect();
    if (level != m_shownLevel) {
        // The whole fill takes the new look, and the text over it its ink.
        columns(bar.left(), qMax(filled, m_shownFilled));
        changed += shownTextBounds();
        m_shownLevel = level;
    }
    if (peak != m_shownPeak) {
        columns(m_shownPeak.left(), m_shownPeak.width());
        columns(peak.left(), peak.width());
        m_shownPeak = peak;
    }
    if (filled != m_shownFilled) {
        const int from = qMin(filled, m_shownFilled);
        columns(bar.left() + from, qMax(filled, m_shownFilled) - from);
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
        RepaintNow(*this);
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
    if (event->type() == QEvent::PaletteChange) {
        followBackColor();
        forgetTextPictures();
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        m_textBoundsKnown = false;
        forgetTextPictures();
    }
    QWidget::changeEvent(event);
}

void BarGauge::resizeEvent(QResizeEvent *event)
{
    m_textBoundsKnown = false;
    forgetTextPictures();
    QWidget::resizeEvent(event);
}

void BarGauge::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRegion &region = event->region();
    showText(shownText());
    // Kept only for the window's own pixels: a grab or a render paints afresh.
    QBackingStore *store = window()->backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    // Over a see-through back colour the pixels depend on what lies beneath.
    const bool keep = device && device->devType() == QInternal::Image && p.paintEngine() &&
                      p.paintEngine()->paintDevice() == device &&
                      testAttribute(Qt::WA_OpaquePaintEvent) && !m_shownText.isEmpty() &&
                      region.intersects(shownTextBounds());
    if (!keep) {
        paintGauge(p, region);
        return;
    }
    const QRect bounds = shownTextBounds();
    const QImage &picture = textPicture(static_cast<const QImage *>(device)->format());
    // A change of the number alone lies within its place: nothing else to paint.
    const QRegion rest = region - bounds;
    // A piece at a time: within one rectangle a fill is a plain fill and the
    // copy a plain blit, within the paint's region of several both go span by span.
    for (const QRect &piece : rest) {
        p.setClipRect(piece);
        paintGauge(p, QRegion(piece));
    }
    if (rest.isEmpty())
        noteWhatShows();
    // The kept pixels are opaque (the back colour is): they replace what lies
    // beneath rather than being blended over it, which gives the same pixels.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &piece : region &bounds) {
        p.setClipRect(piece);
        p.drawImage(bounds.topLeft(), picture);
    }
}

const QImage &BarGauge::textPicture(QImage::Format format)
{
    // Only the columns of the bounds the fill reaches tell one fill from
    // another there: a fill that ends before them or beyond them is one look.
    const QRect bounds = shownTextBounds();
    const int from = bounds.left() - barRect().left();
    const int filled =
        qBound(from, filledWidth(), qMax(from, bounds.right() + 1 - barRect().left()));
    const Level level = shownLevel();
    const QRect mark = peakMark();
    const int peak = mark.intersects(bounds) ? mark.left() - bounds.left() : -1;
    for (qsizetype i = 0; i < m_textPictures.size(); ++i) {
        const TextPicture &kept = m_textPictures.at(i);
        if (kept.filled == filled && kept.level == level && kept.peak == peak &&
            kept.text == m_shownText && kept.pixels.format() == format) {
            m_textPictures.move(i, 0);
            return m_textPictures.first().pixels;
        }
    }
    QImage pixels(bounds.size(), format);
    {
        // Drawn at whole pixels' offset, so every glyph lands on the same
        // fraction of a pixel as drawn on the gauge itself.
        QPainter p(&pixels);
        p.setLayoutDirection(layoutDirection());
        p.translate(-bounds.topLeft());
        paintGauge(p, QRegion(bounds));
    }
    if (m_textPictures.size() >= kTextPicturesKept)
        m_textPictures.removeLast();
    m_textPictures.prepend({m_shownText, filled, level, peak, std::move(pixels)});
    return m_textPictures.first().pixels;
}

void BarGauge::noteWhatShows()
{
    // What the pixels show now, to tell the next change which of them it moves.
    m_shownFilled = filledWidth();
    m_shownLevel = shownLevel();
    showText(shownText());
    m_shownPeak = peakMark();
}

void BarGauge::paintGauge(QPainter &p, const QRegion &region)
{
    const QRect all = rect();
    const QPalette &colours = palette(); // looked up once: it resolves the colour group
    p.fillRect(all, colours.color(QPalette::Window));
    // A flat one-pixel outline, then the bar inside it.
    const QRect reach = region.boundingRect();
    fillOutline(p, all, reach, colours.color(QPalette::Mid));
    const QRect bar = barRect();
    const int filled = filledWidth();
    const Level level = shownLevel();
    // The pixels of the fill whose text takes the ink that stands out on it:
    // a plain fill, or a level's fill (the normal picture keeps the text colour).
    QRegion plainArea;
    QColor under;
    if (filled > 0) {
        // The picture stretched along the whole bar once per size, then
        // shown up to the fill piece by piece, each a plain copy.
        const QPixmap &stretched = fillPicture(level).at(bar.size());
        const QColor &plain = plainFill(level);
        const bool inked = stretched.isNull() || level != Level::Normal;
        under = stretched.isNull() ? plain : fillPicture(level).mean;
        const int step = m_segments ? segmentWidth(bar.height()) + kSegmentGap : filled;
        const int piece = m_segments ? segmentWidth(bar.height()) : filled;
        for (int x = 0; x < filled; x += step) {
            const QRect part(x, 0, qMin(piece, filled - x), bar.height());
            if (stretched.isNull())
                p.fillRect(part.translated(bar.topLeft()), plain);
            else
                p.drawPixmap(bar.topLeft() + part.topLeft(), stretched, part);
            if (inked)
                plainArea += part.translated(bar.topLeft());
        }
    }
    noteWhatShows();
    const QRect peak = m_shownPeak;
    // A mark outside what is repainted is left out whole, as an edge is.
    if (peak.intersects(reach)) {
        // Above and below the number's glyphs, never across them.
        QRegion mark(peak);
        // The glyphs are measured only where the mark meets their place.
        if (!m_shownText.isEmpty() && peak.intersects(shownTextBounds()))
            mark -= shownTextBounds() & glyphRows();
        for (const QRect &piece : mark)
            p.fillRect(piece, colours.color(QPalette::WindowText));
    }
    // Glyphs outside what is repainted would be clipped away one by one.
    if (!m_shownText.isEmpty() && region.intersects(shownTextBounds())) {
        p.setFont(font());
        p.setPen(colours.color(QPalette::WindowText));
        if (plainArea.isEmpty()) {
            DrawCentredText(p, all, m_shownText);
            return;
        }
        // Text in the text colour on the plain dark fill cannot be read; where
        // it lies over the fill it takes the back colour instead, as a
        // progress bar's text does, so a full bar reads as well as an empty one.
        p.setClipRegion(QRegion(all) - plainArea);
        DrawCentredText(p, all, m_shownText);
        p.setClipRegion(plainArea);
        p.setPen(
            inkOn(under, colours.color(QPalette::Window), colours.color(QPalette::WindowText)));
        DrawCentredText(p, all, m_shownText);
    }
}

} // namespace vortana::ui
