#pragma once

#include "DesignUnits.h"

#include <QtGlobal>

#include <cmath>

namespace vortana::ui {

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
    return int(std::lround(twips / layoutkeys::kTwipsPerPixel));
}

} // namespace vortana::ui
