#pragma once

#include <Qt>

class QFont;
class QPainter;
class QRect;
class QString;

namespace vortana::ui {

// Draws one line of plain text centred in `rect` with the painter's font and
// pen, pixel for pixel as QPainter::drawText(rect, Qt::AlignCenter, text)
// does, but from a cache of laid-out texts: a gauge's number comes back again
// and again, and laying it out (shaping) is most of what drawing it costs.
// The cache holds the most recently drawn texts of every font, up to
// kCentredTextsKept; UI thread only.
void DrawCentredText(QPainter &painter, const QRect &rect, const QString &text);

// The part of `rect` that DrawCentredText() with `font` may touch: the
// text's ink with a margin for antialiasing, across the whole height. Lays
// the text out into the same cache, so the paint that follows finds it there.
QRect CentredTextBounds(const QFont &font, Qt::LayoutDirection direction, const QRect &rect,
                        const QString &text);

inline constexpr int kCentredTextsKept = 512;

} // namespace vortana::ui
