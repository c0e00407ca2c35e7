#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace vortana::assets {

// The look of one default scheme. Text colours are chosen against the surfaces they sit on:
// labels and titles on the background, captions on the button pictures, box text on box fills.
struct SkinScheme
{
    QString name;

    // Background: a vertical gradient with a low-contrast texture and a header band.
    QColor backgroundTop;
    QColor backgroundBottom;
    int textureDepth = 0;     // +- grey levels added by the texture
    bool carbonWeave = false; // otherwise a fine matte grain
    QColor headerTop;
    QColor headerBottom;
    QColor accent; // header rule, dialog frame
    QColor frame;  // thin window border

    // Push buttons, released and pressed.
    QColor buttonTop;
    QColor buttonBottom;
    QColor buttonBorder;
    QColor buttonHighlight;
    QColor pressedTop;
    QColor pressedBottom;
    QColor pressedBorder;

    // Check and radio marks.
    QColor markFill;
    QColor markBorder;
    QColor markOn;
    QColor markTick;

    // Chrome boxes.
    QColor chromeFill;
    QColor chromeBorder;
    QColor chromeGlyph;
    QColor closePressed;
    QColor chromePressedGlyph;

    // Gauge fill, from the empty end to the full end.
    QColor gaugeStart;
    QColor gaugeEnd;
    // The fills at a warning (amber, striped across so it is told from the
    // normal fill by more than its hue) and at a critical level (red, darker).
    QColor warningStart;
    QColor warningEnd;
    QColor criticalStart;
    QColor criticalEnd;

    // The [Colors] section.
    QColor labelFore;
    QColor title;
    QColor buttonFore;
    QColor textBoxBack;
    QColor textBoxFore;
    QColor listBoxBack;
    int buttonDownPaletteIndex = 0; // index into the 16-colour palette
};

const QList<SkinScheme> &defaultSchemes();

// Colours are stored as red + 256 * green + 65536 * blue.
inline qint64 packedColor(const QColor &c)
{
    return c.red() + 256LL * c.green() + 65536LL * c.blue();
}

} // namespace vortana::assets
