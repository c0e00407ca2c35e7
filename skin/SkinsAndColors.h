#pragma once

#include <QColor>
#include <QString>

#include "SkinSlots.h"

#include <array>
#include <optional>

namespace vortana {
struct AppContext;
namespace ui {
class Screen;
}
} // namespace vortana

// Skin pictures and colour scheme of the screens.
namespace vortana::SkinsAndColors {

// The image slot an image control takes by its tag (exact, letter case
// included), if any.
std::optional<ui::SkinSlot> SlotForTag(const QString &tag);

// Applies the current scheme to one screen: the image set, the background
// Tag2.jpg, the pictures of tagged controls and, with placeChrome, the chrome
// positions of section Tag2. A failure reverts once to PreviousSkinScheme
// (raising ColorsChanged when that succeeds); a second failure is reported
// and ends the call. With skins off nothing changes.
void LoadSkins(AppContext &app, ui::Screen &screen, bool placeChrome = true);

// The 16 colours a pressed caption may take.
extern const std::array<QColor, 16> Palette16;
// The pressed caption colour for an index; one outside 0 to 15 gives black.
QColor PressedCaptionColor(qint32 index);

// Reads the seven colour values of the current scheme's [Colors] section.
void LoadColors(AppContext &app);

// Paints one screen's controls with the colour values, by tag before kind.
// A colour the control cannot take (outside 0 to 16777215) is skipped and
// the last such failure is reported once after the walk.
void SetColors(AppContext &app, ui::Screen &screen);

// A screen's load sequence: layout pass, LoadSkins, layout pass, SetColors.
// Each step stands alone: a layout pass that ends early ends only itself.
void RunLoadSequence(AppContext &app, ui::Screen &screen);

// The same sequence for a screen already loaded, after a scheme or resolution
// choice, with LayOutAgain for the layout passes: the screen takes the new
// layout, pictures and colours whole and keeps what it shows.
void RunReskinSequence(AppContext &app, ui::Screen &screen);

} // namespace vortana::SkinsAndColors
