#pragma once

#include "LayoutRow.h"

#include <QSize>

#include <array>

namespace vortana::layoutkeys {

// The fault code screen (DTC): the list of stored codes, the unit's identity
// under it, and its three buttons READ, ERASE, CLOSE. Button captions are
// centred on their pictures by the screen.
inline constexpr std::array<LayoutRow, 24> kCodesLayout{{
    {"CODESFormWidth", nullptr, -1, LayoutProperty::FormWidth},
    {"CODESFormHeight", nullptr, -1, LayoutProperty::FormHeight},
    {"CODESListLeft", "lstCodes", -1, LayoutProperty::Left},
    {"CODESListTop", "lstCodes", -1, LayoutProperty::Top},
    {"CODESListHeight", "lstCodes", -1, LayoutProperty::Height},
    {"CODESListWidth", "lstCodes", -1, LayoutProperty::Width},
    {"CODESListFontSize", "lstCodes", -1, LayoutProperty::FontSize},
    {"CODESIdentityLeft", "lblIdentity", -1, LayoutProperty::Left},
    {"CODESIdentityTop", "lblIdentity", -1, LayoutProperty::Top},
    {"CODESIdentityFontSize", "lblIdentity", -1, LayoutProperty::FontSize},
    {"CODESReadImageLeft", "imgButtons", 0, LayoutProperty::Left},
    {"CODESReadImageTop", "imgButtons", 0, LayoutProperty::Top},
    {"CODESReadImageHeight", "imgButtons", 0, LayoutProperty::Height},
    {"CODESReadImageWidth", "imgButtons", 0, LayoutProperty::Width},
    {"CODESEraseImageLeft", "imgButtons", 1, LayoutProperty::Left},
    {"CODESEraseImageTop", "imgButtons", 1, LayoutProperty::Top},
    {"CODESEraseImageHeight", "imgButtons", 1, LayoutProperty::Height},
    {"CODESEraseImageWidth", "imgButtons", 1, LayoutProperty::Width},
    {"CODESCloseImageLeft", "imgButtons", 2, LayoutProperty::Left},
    {"CODESCloseImageTop", "imgButtons", 2, LayoutProperty::Top},
    {"CODESCloseImageHeight", "imgButtons", 2, LayoutProperty::Height},
    {"CODESCloseImageWidth", "imgButtons", 2, LayoutProperty::Width},
    {"CODESButtonLabelFontSize", "lblButtons", 0, LayoutProperty::FontSize},
    {"CODESTitleLabelFontSize", "lblCaption", -1, LayoutProperty::FontSize},
}};

// What the keys say at one resolution: the list, the identity, the three buttons, the
// captions' and the title's sizes.
using CodesPlaces = std::array<ControlPlace, 7>;

// The screen at its design size, 500 x 300: the list over the unit's identity and a
// row of buttons as wide as the list. The screen starts from these places, and the
// 500 x 300 skins write them, so a skin that lacks the keys shows what the default
// skins show.
inline constexpr QSize kCodesDesignSize{500, 300};
inline constexpr CodesPlaces kCodesDesign{{
    {"lstCodes", -1, 26, 32, 448, 206, 9.75},
    {"lblIdentity", -1, 26, 243, 0, 0, 8.25},
    {"imgButtons", 0, 26, 263, 104, 23},
    {"imgButtons", 1, 198, 263, 104, 23},
    {"imgButtons", 2, 370, 263, 104, 23},
    {"lblButtons", 0, 0, 0, 0, 0, 8.25},
    {"lblCaption", -1, 0, 0, 0, 0, 9.75},
}};

} // namespace vortana::layoutkeys
