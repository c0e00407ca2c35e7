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
QImage paintBackground(const SkinScheme &scheme, QSize size, int headerHeight);
QImage paintButton(const SkinScheme &scheme, QSize size, bool pressed);
QImage paintCheck(const SkinScheme &scheme, QSize size, bool on);
QImage paintRadio(const SkinScheme &scheme, QSize size, bool on);
QImage paintChromeBox(const SkinScheme &scheme, QSize size, ChromeGlyph glyph, bool pressed);
// Stretched along the bar and possibly drawn block by block: a gentle ramp, no marks.
QImage paintGaugeFill(const SkinScheme &scheme, QSize size);
QImage paintWarningFill(const SkinScheme &scheme, QSize size);
QImage paintCriticalFill(const SkinScheme &scheme, QSize size);

// Hue across, white to full colour to black down, and a grey ramp along the bottom.
QImage paintColorPicker(QSize size);
// Solid swatches; each swatch is a whole number of 8-pixel blocks so JPEG keeps it flat.
QImage paintColorSquare();

// The program's icon, square, with a transparent margin: a dial over three bar gauges in
// the colours of the scheme.
QImage paintAppIcon(const SkinScheme &scheme, int size);

} // namespace vortana::assets
