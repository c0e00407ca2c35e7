/*
 * Fixes the colour settings screen's size and the starting places of its controls as compile-time
 * constants. An entry gives a control name, an array index, then left, top, width and height; -1
 * is the index of a control that stands alone, while imgSelected uses 0 to 6. The table runs
 * roughly down the screen rather than by index, so imgSelected 6 comes between 0 and 1, and an
 * entry is identified by name and index together.
 */
#pragma once

#include "ScreenKit.h"

#include <array>

namespace vortana::screens {

using screens::DesignPlace;

// At 15 twips to a pixel (96 dpi) the window measures 500 by 300 pixels.
inline constexpr int kDesignWidth = 7500;
inline constexpr int kDesignHeight = 4500;

// Design geometry in twips, in force wherever no key reaches.
inline constexpr std::array<DesignPlace, 32> kColorsDesignPlaces = {{
    {"lblCaption", -1, 750, 330, 1545, 225},
    {"imgMinimize", -1, 6930, 60, 285, 195},
    {"imgClose", -1, 7200, 60, 285, 195},
    {"picColorPalette", -1, 540, 690, 3015, 3015},
    {"cmbAvailDisplay", -1, 5640, 735, 1635, 345},
    {"imgSelected", 0, 3870, 795, 210, 210},
    {"lblLabelColor", -1, 4260, 795, 1140, 210},
    {"imgSelected", 6, 3870, 1155, 210, 210},
    {"lblTitleColor", -1, 4260, 1155, 1110, 210},
    {"imgSelected", 1, 3870, 1500, 225, 225},
    {"Image1", -1, 4260, 1455, 1425, 315},
    {"lblButtonLabelColor", -1, 4440, 1515, 1095, 210},
    {"imgSelected", 2, 3870, 1875, 225, 225},
    {"txtTextBoxBackGroundColor", -1, 4260, 1845, 3000, 330},
    {"imgSelected", 3, 3870, 2250, 225, 225},
    {"txtTextBoxForeGroundColor", -1, 4260, 2215, 3000, 330},
    {"imgSelected", 4, 3870, 2610, 225, 225},
    {"lstListBoxBackGroundColor", -1, 4260, 2562, 3000, 330},
    {"imgSelected", 5, 3870, 2985, 225, 225},
    {"cboSkinSchemes", -1, 4260, 2932, 3000, 330},
    {"imgShowHideSolidColors", -1, 3870, 3360, 225, 225},
    {"lblHideSolidColors", -1, 4170, 3360, 1605, 210},
    {"imgAutoApply", -1, 5910, 3353, 225, 225},
    {"lblAutoApply", -1, 6210, 3360, 1080, 210},
    {"imgWindowsColors", -1, 555, 3900, 1395, 345},
    {"lblWindowsColors", -1, 615, 3960, 1245, 210},
    {"imgSave", -1, 3120, 3900, 1395, 345},
    {"lblSave", -1, 3690, 3960, 255, 210},
    {"imgExit", -1, 4530, 3900, 1395, 345},
    {"lblExit", -1, 4905, 3960, 675, 210},
    {"imgApply", -1, 5940, 3900, 1395, 345},
    {"lblApply", -1, 6345, 3960, 585, 210},
}};

} // namespace vortana::screens
