#pragma once

#include "LayoutRow.h"

#include <array>

namespace vortana::layoutkeys {

// The data menu's layout keys in the order they are read.
inline constexpr std::array<LayoutRow, 31> kDataMenuLayout{{
    {"MENUFormWidth", nullptr, -1, LayoutProperty::FormWidth},
    {"MENUFormHeight", nullptr, -1, LayoutProperty::FormHeight},
    {"MENUData1ImageLeft", "imgButtons", 0, LayoutProperty::Left},
    {"MENUData1ImageTop", "imgButtons", 0, LayoutProperty::Top},
    {"MENUData1ImageHeight", "imgButtons", 0, LayoutProperty::Height},
    {"MENUData1ImageWidth", "imgButtons", 0, LayoutProperty::Width},
    {"MENUData1TextLeft", "lblButtons", 0, LayoutProperty::Left},
    {"MENUData1TextTop", "lblButtons", 0, LayoutProperty::Top},
    {"MENUData2ImageLeft", "imgButtons", 1, LayoutProperty::Left},
    {"MENUData2ImageTop", "imgButtons", 1, LayoutProperty::Top},
    {"MENUData2ImageHeight", "imgButtons", 1, LayoutProperty::Height},
    {"MENUData2ImageWidth", "imgButtons", 1, LayoutProperty::Width},
    {"MENUData2TextLeft", "lblButtons", 1, LayoutProperty::Left},
    {"MENUData2TextTop", "lblButtons", 1, LayoutProperty::Top},
    {"MENUDtcImageLeft", "imgButtons", 2, LayoutProperty::Left},
    {"MENUDtcImageTop", "imgButtons", 2, LayoutProperty::Top},
    {"MENUDtcImageHeight", "imgButtons", 2, LayoutProperty::Height},
    {"MENUDtcImageWidth", "imgButtons", 2, LayoutProperty::Width},
    {"MENUDtcTextLeft", "lblButtons", 2, LayoutProperty::Left},
    {"MENUDtcTextTop", "lblButtons", 2, LayoutProperty::Top},
    {"MENUMainImageLeft", "imgButtons", 3, LayoutProperty::Left},
    {"MENUMainImageTop", "imgButtons", 3, LayoutProperty::Top},
    {"MENUMainImageHeight", "imgButtons", 3, LayoutProperty::Height},
    {"MENUMainImageWidth", "imgButtons", 3, LayoutProperty::Width},
    {"MENUMainTextLeft", "lblButtons", 3, LayoutProperty::Left},
    {"MENUMainTextTop", "lblButtons", 3, LayoutProperty::Top},
    {"MENUData1LabelFontSize", "lblButtons", 0, LayoutProperty::FontSize},
    {"MENUData2LabelFontSize", "lblButtons", 1, LayoutProperty::FontSize},
    {"MENUDTCLabelFontSize", "lblButtons", 2, LayoutProperty::FontSize},
    {"MENUMainMenuLabelFontSize", "lblButtons", 3, LayoutProperty::FontSize},
    {"MENUTitleLabelFontSize", "lblCaption", -1, LayoutProperty::FontSize},
}};

} // namespace vortana::layoutkeys
