#pragma once

class QScreen;

namespace vortana::ui {

// Full-screen presentation for a car computer's display: a black window over
// the whole display lies behind every screen, and each screen is centred on
// the display (not on the part a desktop's panels leave), so a screen smaller
// than the display sits centred on black and nothing else shows around it.
namespace Backdrop {

// Off also takes the backdrops away.
void Enable(bool on);
bool Enabled();

// Shows the backdrop of this display once, behind whatever is shown later.
void CoverDisplay(QScreen *display);

} // namespace Backdrop

} // namespace vortana::ui
