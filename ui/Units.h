#pragma once

#include <QtGlobal>

#include <cmath>

namespace vortana::ui {

// Layouts are written in twips; the program draws at 15 twips per pixel and
// treats a point as 96/72 pixels, so a layout looks the same on every display.
inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;

// The toolkit keeps coordinates in 16 bits' worth of pixels; beyond that it misdraws.
inline constexpr double kMaxPixels = 32767.0;
// A place or size in pixels the toolkit can take.
inline bool fitsPixels(double pixels)
{
    return std::isfinite(pixels) && std::fabs(pixels) <= kMaxPixels;
}
inline constexpr double kMaxFontPoints = 200.0;
// A screen is a window with a backing image of its own: beyond a 4K display's
// size a skin could make it take gigabytes on a small car computer.
inline constexpr double kMaxScreenPixels = 4096.0;

inline int twipsToPixels(double twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}
inline double pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace vortana::ui
