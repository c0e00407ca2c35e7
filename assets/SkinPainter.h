#pragma once

#include <QImage>
#include <QSize>

namespace vortana::assets {

struct SkinScheme;

enum class ChromeGlyph
{
    Close,
    Minimise,
    Restore
};

// Every picture is an opaque rectangle (they are saved as JPEG): corners that a round shape
// leaves free are painted in the background colour the picture will sit on.

// headerHeight 0 paints the frame of the fixed-size dialogs instead of a header band.
QImage PaintBackground(const SkinScheme &scheme, QSize size, int headerHeight);
QImage PaintButton(const SkinScheme &scheme, QSize size, bool pressed);
QImage PaintCheck(const SkinScheme &scheme, QSize size, bool on);
QImage PaintRadio(const SkinScheme &scheme, QSize size, bool on);
QImage PaintChromeBox(const SkinScheme &scheme, QSize size, ChromeGlyph glyph, bool pressed);
// Stretched along the bar and possibly drawn block by block: a gentle ramp, no marks.
QImage PaintGaugeFill(const SkinScheme &scheme, QSize size);
QImage PaintWarningFill(const SkinScheme &scheme, QSize size);
QImage PaintCriticalFill(const SkinScheme &scheme, QSize size);

// Hue across, white to full colour to black down, and a grey ramp along the bottom.
QImage PaintColorPicker(QSize size);
// Solid swatches; each swatch is a whole number of 8-pixel blocks so JPEG keeps it flat.
QImage PaintColorSquare();

// The program's icon, square, with a transparent margin: a dial over three bar gauges in
// the colours of the scheme.
QImage PaintAppIcon(const SkinScheme &scheme, int size);

} // namespace vortana::assets
