#include "CentredText.h"

#include <QCache>
#include <QCoreApplication>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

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
    QList<QGlyphRun> runs; // the glyphs with their places; none: draw the line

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
        // The glyphs alone are drawn with less work than the line; a line
        // and its decorations are drawn by the line itself.
        if (!font.underline() && !font.overline() && !font.strikeOut())
            runs = layout.glyphRuns();
    }
};

QCache<LayoutKey, LaidOut> &cache()
{
    static QCache<LayoutKey, LaidOut> laidOut(kCentredTextsKept);
    // Emptied while the application is still whole: a layout holds font
    // engines, which must not outlive the application's font caches.
    static const bool emptiedAtExit = [] {
        qAddPostRoutine([] { laidOut.clear(); });
        return true;
    }();
    Q_UNUSED(emptiedAtExit);
    return laidOut;
}

} // namespace

void drawCentredText(QPainter &painter, const QRect &rect, const QString &text)
{
    // A text that would not be one plain line is left to the painter.
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\t')) ||
        text.contains(QChar::LineSeparator)) {
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    }
    LayoutKey key{text, painter.font(), painter.layoutDirection()};
    LaidOut *entry = cache().object(key);
    if (!entry) {
        entry = new LaidOut(text, key.font, key.direction);
        cache().insert(std::move(key), entry); // at a cost of 1: always kept, as the newest
    }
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
    const QPointF origin(r.x() + (r.width() - entry->advance) / 2, r.y() + yoff);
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
