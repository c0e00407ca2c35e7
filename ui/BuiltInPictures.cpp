/*
 * Paints default pictures in code, so no image file is needed. BuiltInSlotPicture() turns a slot
 * into a shape, a size and an on or pressed flag, and passes these to a helper; chrome() starts
 * from the face that bevel() draws and adds a glyph. Each call paints a new pixmap and keeps
 * nothing, so calls may come in any order, but QPixmap needs the GUI application object to exist
 * first.
 */
#include "BuiltInPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace vortana::ui {

namespace {

const QColor kFace(212, 208, 200);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDark(64, 64, 64);

// A raised or sunken bevelled face, as a desktop push button draws it.
QPixmap bevel(int w, int h, bool sunken)
{
    QPixmap pm(w, h);
    pm.fill(kFace);
    QPainter p(&pm);
    p.setPen(sunken ? kDark : kLight);
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    // Drawn after the top and left edges, so the corners they share, top right and bottom left,
    // take this colour.
    p.setPen(sunken ? kLight : kDark);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    // The softer inner line lies one pixel in, beside whichever two edges are dark.
    p.setPen(kShadow);
    if (sunken) {
        p.drawLine(1, 1, w - 2, 1);
        p.drawLine(1, 1, 1, h - 2);
    } else {
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
    }
    return pm;
}

QPixmap check(bool on)
{
    QPixmap pm(15, 15);
    pm.fill(kLight);
    QPainter p(&pm);
    p.setPen(kShadow);
    p.drawRect(0, 0, 14, 14);
    if (on) {
        // Switched on only after the frame is drawn, which keeps its one-pixel lines sharp.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({QPoint(3, 7), QPoint(6, 10), QPoint(11, 4)}));
    }
    return pm;
}

QPixmap radio(bool on)
{
    QPixmap pm(15, 15);
    pm.fill(kFace);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kShadow);
    p.setBrush(kLight);
    // The half-pixel inset keeps the one-pixel outline whole: it covers 0 to 15 across.
    p.drawEllipse(QRectF(0.5, 0.5, 14, 14));
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(4.5, 4.5, 6, 6));
    }
    return pm;
}

// A chrome box with its glyph: 0 close cross, 1 minimise bar, 2 restore squares.
QPixmap chrome(int w, int h, int glyph, bool down)
{
    QPixmap pm = bevel(w, h, down);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    // A pressed box moves its glyph one pixel right and down, along with the sunken bevel.
    const int o = down ? 1 : 0;
    // For an 18 x 13 box that is up, this spans 4 to 13 across and 3 to 9 down.
    const QRectF box(4 + o, 3 + o, w - 9, h - 7);
    switch (glyph) {
    case 0:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    case 1:
        p.fillRect(QRectF(box.left(), box.bottom() - 1, box.width() * 0.6, 2), Qt::black);
        break;
    default:
        p.setPen(QPen(Qt::black, 1));
        // In a 16 x 12 box both squares are 5 x 3, the second two pixels left and down.
        p.drawRect(box.adjusted(2, 0, 0, -2));
        p.drawRect(box.adjusted(0, 2, -2, 0));
        break;
    }
    return pm;
}

} // namespace

QPixmap BuiltInSlotPicture(SkinSlot slot)
{
    switch (slot) {
    case SkinSlot::ButtonUp:
        return bevel(95, 23, false);
    case SkinSlot::ButtonDown:
        return bevel(95, 23, true);
    case SkinSlot::CheckOn:
        return check(true);
    case SkinSlot::CheckOff:
        return check(false);
    case SkinSlot::CloseUp:
        return chrome(18, 13, 0, false);
    case SkinSlot::CloseDown:
        return chrome(18, 13, 0, true);
    case SkinSlot::MinimizeUp:
        return chrome(18, 12, 1, false);
    case SkinSlot::MinimizeDown:
        return chrome(18, 12, 1, true);
    case SkinSlot::RadioOn:
        return radio(true);
    case SkinSlot::RadioOff:
        return radio(false);
    case SkinSlot::RestoreUp:
        return chrome(16, 12, 2, false);
    case SkinSlot::RestoreDown:
        return chrome(16, 12, 2, true);
    }
    // A value matching no case gets a null pixmap.
    return {};
}

QPixmap BuiltInGaugeFill()
{
    QPixmap pm(100, 16);
    QPainter p(&pm);
    // The colour changes only from top to bottom, so stretching the picture sideways leaves its
    // look unchanged.
    QLinearGradient g(0, 0, 0, 16);
    g.setColorAt(0, QColor(60, 90, 200));
    g.setColorAt(1, QColor(0, 0, 128));
    p.fillRect(pm.rect(), g);
    return pm;
}

QPixmap BuiltInInformationIcon()
{
    QPixmap pm(32, 32);
    // A new pixmap's pixels are undefined; clearing them lets the background show around the disc.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 150), 1.5));
    p.setBrush(QColor(40, 100, 210));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(14, 6.5, 4, 4));
    p.drawRoundedRect(QRectF(14, 13, 4, 12), 1, 1);
    return pm;
}

} // namespace vortana::ui
