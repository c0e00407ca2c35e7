#pragma once

#include "LayoutRow.h"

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

} // namespace vortana::layoutkeys
