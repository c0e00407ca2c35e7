/*
 * Draws the pictures of a skin in memory: background, buttons, check and radio marks, chrome
 * boxes, gauge fills, colour picker, swatches and the program icon. Each painter is a free
 * function that builds and returns a new QImage, so no state passes between calls and they may
 * come in any order. All but the icon start from blank(), an opaque image, and lay gradients,
 * marks and borders over it, later layers covering earlier ones. The helpers blend colours, scale
 * line widths and compute the background texture from pixel positions alone.
 */
#include "SkinPainter.h"

#include "SkinScheme.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace vortana::assets {

namespace {

// Blends channel by channel: t = 0 gives a, t = 1 gives b. The result is opaque, since the alpha
// of both inputs is dropped.
QColor mix(const QColor &a, const QColor &b, double t)
{
    // From 200 to 100 at t = 0.25 this gives 175. The clamp keeps a channel valid should t leave
    // 0..1.
    const auto lerp = [t](int x, int y) { return qBound(0, qRound(x + (y - x) * t), 255); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

// The colour under the marks: the middle of the background gradient.
QColor bodyColor(const SkinScheme &s)
{
    return mix(s.backgroundTop, s.backgroundBottom, 0.5);
}

QImage blank(QSize size, const QColor &fill)
{
    // The 32-bit format matters beyond opacity: addTexture and PaintColorPicker treat each scan
    // line as an array of QRgb, which needs four bytes a pixel.
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Line widths grow with the picture so the 800 x 480 set keeps the same proportions.
double stroke(QSize size, double atDesignHeight, int designHeight)
{
    // With a design height of 23, a width of 1.0 becomes 2.0 at 46 pixels, while at 12 pixels the
    // computed 0.52 is raised to 1.0 so that no line fades away.
    return std::max(1.0, atDesignHeight * size.height() / designHeight);
}

void verticalGradient(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom)
{
    // The ramp spans the rectangle's own height, so a narrow band such as the header still runs
    // through the whole range from top to bottom.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Deterministic grain so a rebuild gives the same pictures.
int grain(int x, int y)
{
    // The products are meant to wrap. Unsigned arithmetic makes that well defined, where signed
    // overflow would not be.
    quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The lowest byte, 0..255, is shifted to -128..127, the scale that addTexture divides by.
    return int((h ^ (h >> 16)) & 0xff) - 128;
}

// A basket weave of 4-pixel tows, each shaded across its width like a fibre bundle.
int weave(int x, int y)
{
    constexpr int kTow = 4;
    const int i = x / kTow;
    const int j = y / kTow;
    // Cells alternate like a chessboard. At x = 5, y = 2 the cell is (1, 0), an odd sum, so the
    // tow runs upright and is shaded by x, with local = 1.
    const bool across = (i + j) % 2 == 0;
    const int local = across ? y % kTow : x % kTow;
    const double shade = std::sin(M_PI * (local + 0.5) / kTow); // 0 at the edges, 1 mid-tow
    // Local positions 0 to 3 give -28, 41, 41, -28 before the offset. Tows running across thus
    // alternate between -4 and 65, upright ones between -52 and 17, which makes the two directions
    // tell apart.
    return qRound((shade - 0.6) * 128.0) + (across ? 24 : -24);
}

// Shifts red, green and blue by the same amount, so the texture alters lightness and hardly the
// hue. Rows above fromY stay as they are.
void addTexture(QImage &image, const SkinScheme &s, int fromY)
{
    for (int y = fromY; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int t = s.carbonWeave ? weave(x, y) : grain(x, y);
            // Integer division truncates towards zero: at depth 6 a weave value of 65 adds 3 and
            // -52 takes off 2. A depth of 0 leaves the picture unchanged.
            const int d = t * s.textureDepth / 128;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                           qBound(0, qBlue(c) + d, 255));
        }
    }
}

} // namespace

QImage PaintBackground(const SkinScheme &s, QSize size, int headerHeight)
{
    QImage image = blank(size, s.backgroundBottom);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    {
        // The inner block ends this painter before addTexture writes to the same pixels directly;
        // a second painter is opened for the rest.
        QPainter p(&image);
        verticalGradient(p, all, s.backgroundTop, s.backgroundBottom);
    }
    addTexture(image, s, 0);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A soft vignette keeps the eye on the middle of the screen.
    QRadialGradient vignette(all.center(), std::hypot(size.width(), size.height()) / 2.0);
    // The radius is half the diagonal, so full strength is reached just at the corners. At 800 x
    // 480 it is about 466 pixels and the shade starts some 257 from the centre, beyond the middle
    // of the top edge at 240.
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, s.carbonWeave ? 70 : 22));
    p.fillRect(all, vignette);
    // Antialiasing goes off again so that the one-pixel lines below fall on whole pixels instead
    // of being smeared over two.
    p.setRenderHint(QPainter::Antialiasing, false);

    // The rule takes the last rows of the header itself: a height of 80 gives a 5-pixel rule at
    // rows 75 to 79, with the bevel on row 80.
    const int rule = std::max(1, headerHeight / 16);
    if (headerHeight > 0) {
        verticalGradient(p, QRectF(0, 0, size.width(), headerHeight), s.headerTop, s.headerBottom);
        p.fillRect(QRect(0, headerHeight - rule, size.width(), rule), s.accent);
        // A one-pixel bevel under the rule: shadow on dark schemes, light on pale ones.
        p.fillRect(QRect(0, headerHeight, size.width(), 1),
                   s.carbonWeave ? QColor(0, 0, 0, 140) : QColor(255, 255, 255, 200));
    } else {
        p.fillRect(QRect(0, 0, size.width(), 3), s.accent);
    }
    p.setPen(s.headerTop.lighter(s.carbonWeave ? 130 : 104));
    p.drawLine(1, 1, size.width() - 2, 1);
    p.setPen(headerHeight > 0 ? s.frame : s.accent);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // the size is cut by one to keep them in the picture.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return image;
}

QImage PaintButton(const SkinScheme &s, QSize size, bool pressed)
{
    QImage image = blank(size, s.buttonBottom);
    QPainter p(&image);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    const double line = stroke(size, 1.0, 23);
    if (!pressed) {
        verticalGradient(p, r, s.buttonTop, s.buttonBottom);
        // Raised: a bright upper edge inside the border.
        p.fillRect(QRectF(line, line, r.width() - 2 * line, line), s.buttonHighlight);
        if (s.carbonWeave) {
            QColor glow = s.accent;
            glow.setAlpha(110);
            // The glow lies directly above the bottom border. At a height of 23 it fills the row
            // from 21 to 22 and the border takes 22 to 23.
            p.fillRect(QRectF(line, r.height() - 2 * line, r.width() - 2 * line, line), glow);
        }
    } else {
        // Sunk: darker at the top, a shadow along the upper inner edge.
        verticalGradient(p, r, s.pressedTop, s.pressedBottom);
        // Beyond its end a gradient repeats its last colour, here fully transparent, so filling
        // the whole button darkens only the upper 35 %.
        QLinearGradient shadow(r.topLeft(), QPointF(0, r.height() * 0.35));
        shadow.setColorAt(0, QColor(0, 0, 0, 110));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(r, shadow);
    }
    p.setPen(QPen(pressed ? s.pressedBorder : s.buttonBorder, line));
    p.setBrush(Qt::NoBrush);
    // The pen straddles the outline. Moving it in by half the line width keeps the outer half of
    // the border from being cut off at the picture's edge.
    p.drawRect(r.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    return image;
}

QImage PaintCheck(const SkinScheme &s, QSize size, bool on)
{
    // The body colour stays visible outside the rounded corners, so it has to match the background
    // that the mark is placed on.
    QImage image = blank(size, bodyColor(s));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double line = stroke(size, 1.0, 15);
    const QRectF box = QRectF(0, 0, w, size.height()).adjusted(line, line, -line, -line);
    p.setPen(QPen(on ? s.markOn.lighter(115) : s.markBorder, line));
    p.setBrush(on ? s.markOn : s.markFill);
    p.drawRoundedRect(box, w * 0.12, w * 0.12);
    if (on) {
        QPainterPath tick;
        // All points are fractions of the width, y included, so the tick sits properly in a square
        // picture. At 15 pixels it runs from (3.6, 7.8) through (6.45, 10.65) to (11.55, 4.5).
        tick.moveTo(w * 0.24, w * 0.52);
        tick.lineTo(w * 0.43, w * 0.71);
        tick.lineTo(w * 0.77, w * 0.30);
        p.setPen(QPen(s.markTick, w * 0.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return image;
}

QImage PaintRadio(const SkinScheme &s, QSize size, bool on)
{
    QImage image = blank(size, bodyColor(s));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double line = stroke(size, 1.2, 15);
    const QRectF ring = QRectF(0, 0, w, size.height()).adjusted(line, line, -line, -line);
    p.setPen(QPen(on ? s.markOn : s.markBorder, line));
    p.setBrush(s.markFill);
    p.drawEllipse(ring);
    if (on) {
        // Without a pen the dot keeps its exact radius, a quarter of the width: 3.75 at 15 pixels.
        // The ring around it keeps markFill in both states.
        p.setPen(Qt::NoPen);
        p.setBrush(s.markOn);
        p.drawEllipse(ring.center(), w * 0.25, w * 0.25);
    }
    return image;
}

QImage PaintChromeBox(const SkinScheme &s, QSize size, ChromeGlyph glyph, bool pressed)
{
    QImage image = blank(size, s.chromeFill);
    QPainter p(&image);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QColor ink = s.chromeGlyph;
    // The glyph affects the surface only while pressed, when the close box has colours of its own.
    // Both pressed branches also replace the ink, which the border then uses too.
    if (!pressed) {
        verticalGradient(p, r, s.chromeFill.lighter(112), s.chromeFill.darker(108));
    } else if (glyph == ChromeGlyph::Close) {
        verticalGradient(p, r, s.closePressed.darker(125), s.closePressed);
        ink = s.chromePressedGlyph;
    } else {
        verticalGradient(p, r, s.pressedTop, s.pressedBottom);
        ink = s.carbonWeave ? QColor(Qt::black) : QColor(Qt::white);
    }
    const double line = stroke(size, 1.0, 13);
    p.setPen(QPen(pressed ? ink : s.chromeBorder, line));
    p.drawRect(r.adjusted(line / 2, line / 2, -line / 2, -line / 2));

    p.setRenderHint(QPainter::Antialiasing);
    const double g = std::min(r.width(), r.height()) * 0.5; // glyph square
    const QRectF cell(r.center().x() - g / 2, r.center().y() - g / 2, g, g);
    // At 13 pixels high the pen is about 1.86 wide; the lower limit of 1.6 takes over below
    // roughly 11 pixels.
    const double pen = std::max(1.6, size.height() / 7.0);
    p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::FlatCap));
    switch (glyph) {
    case ChromeGlyph::Close:
        p.drawLine(cell.topLeft(), cell.bottomRight());
        p.drawLine(cell.topRight(), cell.bottomLeft());
        break;
    case ChromeGlyph::Minimise: {
        // Raising the line by half the pen puts its lower edge on the bottom of the cell. It is
        // 1.4 g long, wider than the cell: 9.1 for a g of 6.5.
        const double y = cell.bottom() - pen / 2;
        p.drawLine(QPointF(r.center().x() - g * 0.7, y), QPointF(r.center().x() + g * 0.7, y));
        break;
    }
    case ChromeGlyph::Restore: {
        p.setPen(QPen(ink, std::max(1.0, pen * 0.6)));
        // Both windows are 0.9 g square, and the opposite shifts set them 0.3 g apart each way:
        // with g = 10, the back one lies 3 to the right of and 3 above the front one.
        const QRectF back = cell.translated(g * 0.18, -g * 0.18).adjusted(0, 0, -g * 0.1, -g * 0.1);
        const QRectF front =
            cell.translated(-g * 0.12, g * 0.12).adjusted(0, 0, -g * 0.1, -g * 0.1);
        p.drawRect(back);
        // Filling the front window hides the lines of the back one, so this must come after the
        // back is drawn and before the front outline.
        p.fillRect(front, pressed ? s.pressedBottom : s.chromeFill);
        p.drawRect(front);
        break;
    }
    }
    return image;
}

namespace {
// How much white the glassy top of a fill takes at its edge. A dark fill carries
// a white reading, which a bright top would wash out, so it takes less.
constexpr int kGloss = 90;
// Both are alpha values out of 255: 90 lays about 35 % white on the top edge, 24 about 9 %.
constexpr int kDarkGloss = 24;

// A gauge fill: a gradient along the bar with a glassy top and a slightly
// deeper base, which give it depth without dimming the reading; stripes, when
// asked for, slant across it in a darker shade.
QImage paintFill(QSize size, const QColor &start, const QColor &end, bool stripes,
                 int gloss = kGloss)
{
    QImage image = blank(size, start);
    QPainter p(&image);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient along(r.topLeft(), r.topRight());
    along.setColorAt(0, start);
    along.setColorAt(1, end);
    p.fillRect(r, along);
    if (stripes) {
        p.setRenderHint(QPainter::Antialiasing);
        const double h = r.height();
        // The dark stripe takes half the pitch and the gap the other half. A bar 20 high has a
        // pitch of 18; bars under about 6.7 high use the minimum of 6.
        const double pitch = std::max(6.0, h * 0.9);
        QPainterPath band;
        // Each band leans to the right by h, so the first starts at -h to reach the top left
        // corner, and the loop runs past the width to cover the other end.
        for (double x = -h; x < r.width() + h; x += pitch) {
            band.moveTo(x, h);
            band.lineTo(x + h, 0);
            band.lineTo(x + h + pitch / 2, 0);
            band.lineTo(x + pitch / 2, h);
            band.closeSubpath();
        }
        p.fillPath(band, QColor(0, 0, 0, 40));
    }
    // The shading goes on after the stripes so that it covers them as well. Between 0.45 and 0.75
    // both neighbouring stops are transparent, which leaves the middle as painted.
    QLinearGradient across(r.topLeft(), r.bottomLeft());
    across.setColorAt(0.0, QColor(255, 255, 255, gloss));
    across.setColorAt(0.45, QColor(255, 255, 255, 0));
    across.setColorAt(0.75, QColor(0, 0, 0, 0));
    across.setColorAt(1.0, QColor(0, 0, 0, 40));
    p.fillRect(r, across);
    return image;
}
} // namespace

// This and the two fills below share paintFill and differ only in colours, stripes and gloss, so a
// change there shows in all three.
QImage PaintGaugeFill(const SkinScheme &s, QSize size)
{
    return paintFill(size, s.gaugeStart, s.gaugeEnd, false);
}

QImage PaintWarningFill(const SkinScheme &s, QSize size)
{
    return paintFill(size, s.warningStart, s.warningEnd, true);
}

QImage PaintCriticalFill(const SkinScheme &s, QSize size)
{
    return paintFill(size, s.criticalStart, s.criticalEnd, false, kDarkGloss);
}

QImage PaintColorPicker(QSize size)
{
    QImage image = blank(size, Qt::black);
    // A height of 280 leaves 20 rows for the grey ramp and 260 for the colour field; the ramp
    // never gets fewer than 8 rows.
    const int greyRows = std::max(8, size.height() / 14);
    const int field = size.height() - greyRows;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Dividing by the width less one makes u exactly 1 in the last column, so the grey
            // ramp ends in pure white. It takes a width of at least 2.
            const double u = double(x) / (size.width() - 1);
            if (y >= field) {
                const int grey = qRound(u * 255);
                line[x] = qRgb(grey, grey, grey);
                continue;
            }
            const QColor hue = QColor::fromHsvF(std::min(u, 0.9999), 1.0, 1.0);
            const double t = double(y) / (field - 1);
            // The upper half goes from white to the hue, the lower from the hue to black. For pure
            // red, t = 0.25 gives (255, 128, 128) and t = 0.75 gives (128, 0, 0).
            const QColor c = t < 0.5 ? mix(Qt::white, hue, t * 2) : mix(hue, Qt::black, t * 2 - 1);
            line[x] = c.rgb();
        }
    }
    return image;
}

QImage PaintColorSquare()
{
    // The entries have no alpha byte. That does no harm, because QColor built from a QRgb ignores
    // alpha and is opaque.
    static const QRgb swatches[4][8] = {
        {0x000000, 0x404040, 0x808080, 0xc0c0c0, 0xffffff, 0xffb428, 0x0b3d91, 0xc8cdd4},
        {0xff0000, 0xff8000, 0xffff00, 0x80ff00, 0x00ff00, 0x00ffff, 0x0080ff, 0x0000ff},
        {0x8000ff, 0xff00ff, 0xff0080, 0x800000, 0x804000, 0x808000, 0x008000, 0x008080},
        {0x000080, 0x400080, 0x800080, 0x1c2025, 0xe4e7eb, 0xf3f6f9, 0x5cd0ff, 0xf09600},
    };
    constexpr int kSwatch = 24;
    QImage image = blank(QSize(8 * kSwatch, 4 * kSwatch), Qt::black);
    QPainter p(&image);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 8; ++col)
            p.fillRect(col * kSwatch, row * kSwatch, kSwatch, kSwatch, QColor(swatches[row][col]));
    return image;
}

QImage PaintAppIcon(const SkinScheme &s, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the margin is transparent only because of this fill.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 64.0; // drawn on a 64-unit grid
    // The scale applies to pen widths as well: at size 32 the 1.5 outline of the tile comes out
    // 0.75 pixels wide.
    p.scale(unit, unit);

    // The tile, in the scheme's background with its header colour at the top.
    const QRectF tile(3, 3, 58, 58);
    QLinearGradient body(tile.topLeft(), tile.bottomLeft());
    body.setColorAt(0, s.headerTop);
    body.setColorAt(1, s.backgroundBottom);
    p.setPen(QPen(s.accent, 1.5));
    p.setBrush(body);
    p.drawRoundedRect(tile, 11, 11);

    // A dial of 240 degrees, its scale running into the gauge colours.
    const QPointF centre(32, 31);
    const QRectF dial(centre.x() - 20, centre.y() - 20, 40, 40);
    // Conical stops run anticlockwise from 210 degrees, while the arc is drawn clockwise from
    // there. The arc therefore passes from stop 1 down to 1/3: gaugeStart up to the top of the
    // dial, then blending about half way to gaugeEnd at the right end.
    QConicalGradient scale(centre, 210);
    scale.setColorAt(0, s.gaugeEnd);
    scale.setColorAt(0.67, s.gaugeStart);
    scale.setColorAt(1, s.gaugeStart);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(scale), 5, Qt::SolidLine, Qt::FlatCap));
    // drawArc counts in sixteenths of a degree and a negative span turns clockwise, so the arc
    // goes from 210 over the top to -30 degrees.
    p.drawArc(dial, 210 * 16, -240 * 16);
    p.setPen(QPen(s.labelFore, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int tick = 0; tick <= 8; ++tick) {
        const double a = qDegreesToRadians(210.0 - tick * 30.0);
        // Screen y grows downwards, hence the negated sine. Tick 4 is at 90 degrees and gives (0,
        // -1), straight up.
        const QPointF dir(std::cos(a), -std::sin(a));
        p.drawLine(centre + dir * 13.5, centre + dir * 16.5);
    }

    // The needle, towards the upper range.
    const double needle = qDegreesToRadians(210.0 - 165.0);
    const QPointF tip = centre + QPointF(std::cos(needle), -std::sin(needle)) * 17;
    p.setPen(QPen(s.accent, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(s.labelFore);
    p.drawEllipse(centre, 3, 3);

    // Three bar gauges below the dial, as the data screen shows them.
    const double fills[] = {0.85, 0.55, 0.35};
    for (int bar = 0; bar < 3; ++bar) {
        const QRectF track(15, 44 + bar * 4.5, 34, 3);
        p.setBrush(mix(s.backgroundBottom, s.labelFore, 0.2));
        p.drawRect(track);
        // The ramp spans the whole track, not the filled part, so the bar filled to 0.35 shows
        // only the first 35 % of the colour change.
        QLinearGradient fill(track.topLeft(), track.topRight());
        fill.setColorAt(0, s.gaugeStart);
        fill.setColorAt(1, s.gaugeEnd);
        p.setBrush(fill);
        p.drawRect(QRectF(track.topLeft(), QSizeF(track.width() * fills[bar], track.height())));
    }
    return image;
}

} // namespace vortana::assets
