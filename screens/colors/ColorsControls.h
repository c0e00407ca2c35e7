#pragma once

#include "ColorRows.h"
#include "SkinnedButtons.h"

#include <array>

class QComboBox;

namespace vortana::ui {
class ImageBox;
class Screen;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::screens {

class PixelPicture;

// The controls the screen's behaviour works with, found by name once built.
struct ColorsControls
{
    PixelPicture *palette = nullptr;
    PixelPicture *square = nullptr;
    std::array<ui::ImageBox *, kRowCount> imgSelected{};
    QComboBox *cboSkinSchemes = nullptr;
    QComboBox *cmbAvailDisplay = nullptr;
    ui::ImageBox *imgShowHideSolidColors = nullptr;
    ui::SkinLabel *lblHideSolidColors = nullptr;
    ui::ImageBox *imgAutoApply = nullptr;
    ui::SkinLabel *lblAutoApply = nullptr;
    skin::ButtonPair windowsColors; // MORE COLOR...
    skin::ButtonPair save;          // OK
    skin::ButtonPair exit;          // CANCEL, CLOSE after a save
    skin::ButtonPair apply;         // APPLY
};

// Adds every control of the colour settings screen in design order, with its
// design text, tag, tip and font, and puts each at its design place. OK and
// APPLY start disabled, the solid colour square hidden inside the palette.
ColorsControls BuildColorsControls(ui::Screen &screen);

} // namespace vortana::screens
