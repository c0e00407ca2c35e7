#include "CentredText.h"

#include <QCache>
#include <QCoreApplication>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace vortana::ui {

namespace {

struct LayoutKey
{
    QString text;
    QFont font;
    Qt::LayoutDirection direction;
    bool operator==(const LayoutKey &o) const
    {
        return direction == o.direction && text == o.text && font == o.font;
    }
};

size_t qHash(const LayoutKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, int(key.direction));
}

// One text laid out as the painter's own centred drawing lays it out: a
// single line of unlimited width, its height without the leading.
struct LaidOut
{
    QTextLayout layout;
    qreal width = 0;   // the line's natural width: the bounds that decide clipping
    qreal advance = 0; // what centres it across
    qreal height = 0;
    qreal inkLeft = 0; // from the origin
    qreal inkRight = 0;
    QList<QGlyphRun> runs; // the glyphs with their places; none: draw the line

    // Where the line starts across `rect` when centred in it.
    qreal originX(const QRectF &rect) const { return rect.x() + (rect.width() - advance) / 2; }

    LaidOut(const QString &text, const QFont &font, Qt::LayoutDirection direction)
        : layout(text, font)
    {
        QTextOption option;
        option.setTextDirection(direction);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
            width = line.naturalTextWidth();
            advance = line.horizontalAdvance();
            // Not line.height(): that is rounded up to whole pixels.
            height = line.ascent() + line.descent();
        }
        layout.endLayout();
        const QList<QGlyphRun> glyphs = layout.glyphRuns();
        // Where ink may fall, across from the origin the text is drawn at: the
        // line's box, centred by its width while the origin is centred by the
        // advance, and every glyph's outline, which may reach past the box.
        inkLeft = (advance - width) / 2;
        inkRight = inkLeft + width;
        for (const QGlyphRun &run : glyphs) {
            const QRectF outline = run.boundingRect();
            if (outline.isValid()) {
                inkLeft = qMin(inkLeft, outline.left());
                inkRight = qMax(inkRight, outline.right());
            }
        }
        // The glyphs alone are drawn with less work than the line; a line
        // and its decorations are drawn by the line itself.
        if (!font.underline() && !font.overline() && !font.strikeOut())
            runs = glyphs;
    }
};

QCache<LayoutKey, LaidOut> &cache()
{
    // Emptied while the application is still whole: a layout holds font
    // engines, which must not outlive the application's font caches. Never
    // destroyed itself, so an application that is a static object too may
    // end after it in any order.
    static auto *const kept = [] {
        auto *c = new QCache<LayoutKey, LaidOut>(kCentredTextsKept);
        qAddPostRoutine([] { cache().clear(); });
        return c;
    }();
    return *kept;
}

// A text that would not be one plain line is left to the painter.
bool plainLine(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QLatin1Char('\t')) && !text.contains(QChar::LineSeparator);
}

LaidOut *laidOut(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    LayoutKey key{text, font, direction};
    LaidOut *entry = cache().object(key);
    if (!entry) {
        entry = new LaidOut(text, font, direction);
        cache().insert(std::move(key), entry); // at a cost of 1: always kept, as the newest
    }
    return entry;
}

} // namespace

QRect CentredTextBounds(const QFont &font, Qt::LayoutDirection direction, const QRect &rect,
                        const QString &text)
{
    if (text.isEmpty())
        return QRect();
    if (!plainLine(text))
        return rect;
    const LaidOut *entry = laidOut(text, font, direction);
    if (entry->layout.lineCount() == 0)
        return QRect();
    const qreal originX = entry->originX(rect);
    // Glyphs are placed and antialiased to whole pixels around their outlines.
    constexpr int kMargin = 2;
    const int left = qFloor(originX + entry->inkLeft) - kMargin;
    const int right = qCeil(originX + entry->inkRight) + kMargin;
    return QRect(left, rect.top(), right - left, rect.height()) & rect;
}

void DrawCentredText(QPainter &painter, const QRect &rect, const QString &text)
{
    if (!plainLine(text)) {
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    const LaidOut *entry = laidOut(text, painter.font(), painter.layoutDirection());
    const QTextLine line = entry->layout.lineCount() > 0 ? entry->layout.lineAt(0) : QTextLine();
    if (!line.isValid())
        return;
    const QRectF r(rect);
    const qreal yoff = (r.height() - entry->height) / 2;
    const QRectF bounds(r.x() + (r.width() - entry->width) / 2, r.y() + yoff, entry->width,
                        entry->height);
    const bool clip = !r.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const QPointF origin(entry->originX(r), r.y() + yoff);
    if (entry->runs.isEmpty()) {
        line.draw(&painter, origin);
    } else {
        for (const QGlyphRun &run : entry->runs)
            painter.drawGlyphRun(origin, run);
    }
    if (clip)
        painter.restore();
}

} // namespace vortana::ui
