#pragma once

#include <QString>

namespace vortana::layoutkeys {

// Layout files are written in twips, drawn at 15 twips per pixel, and their font
// sizes are points at 96 dots per inch, so a layout looks the same on every display.
inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The family every screen's captions are designed in; the layout files' font
// sizes and the default skins' caption places are measured in it.
inline const QString kDesignFont = QStringLiteral("Times New Roman");

} // namespace vortana::layoutkeys
