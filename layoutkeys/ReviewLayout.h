#pragma once

#include "LayoutRow.h"

#include <QSize>

#include <array>

namespace vortana::layoutkeys {

// The play bar the engine data screen carries while it plays a recorded drive,
// read after the screen's own keys. Button captions are centred on their
// pictures by the screen, as their text changes (PLAY, PAUSE; x1, x4, x16).
inline constexpr std::array<LayoutRow, 13> kReviewBarLayout{{
    {"REVIEWBarPlayImageLeft", "imgButtons", 5, LayoutProperty::Left},
    {"REVIEWBarPlayImageTop", "imgButtons", 5, LayoutProperty::Top},
    {"REVIEWBarPlayImageHeight", "imgButtons", 5, LayoutProperty::Height},
    {"REVIEWBarPlayImageWidth", "imgButtons", 5, LayoutProperty::Width},
    {"REVIEWBarSpeedImageLeft", "imgButtons", 6, LayoutProperty::Left},
    {"REVIEWBarSpeedImageTop", "imgButtons", 6, LayoutProperty::Top},
    {"REVIEWBarSpeedImageHeight", "imgButtons", 6, LayoutProperty::Height},
    {"REVIEWBarSpeedImageWidth", "imgButtons", 6, LayoutProperty::Width},
    {"REVIEWBarSeekLeft", "picSeek", -1, LayoutProperty::Left},
    {"REVIEWBarSeekTop", "picSeek", -1, LayoutProperty::Top},
    {"REVIEWBarSeekHeight", "picSeek", -1, LayoutProperty::Height},
    {"REVIEWBarSeekWidth", "picSeek", -1, LayoutProperty::Width},
    {"REVIEWBarLabelFontSize", "lblButtons", 5, LayoutProperty::FontSize},
}};

// The drive review screen: the list of drives (the graph and the summary take
// its place when shown) and its four buttons PLAY, GRAPH, SUMMARY, CLOSE.
inline constexpr std::array<LayoutRow, 25> kReviewLayout{{
    {"REVIEWFormWidth", nullptr, -1, LayoutProperty::FormWidth},
    {"REVIEWFormHeight", nullptr, -1, LayoutProperty::FormHeight},
    {"REVIEWListLeft", "lstDrives", -1, LayoutProperty::Left},
    {"REVIEWListTop", "lstDrives", -1, LayoutProperty::Top},
    {"REVIEWListHeight", "lstDrives", -1, LayoutProperty::Height},
    {"REVIEWListWidth", "lstDrives", -1, LayoutProperty::Width},
    {"REVIEWListFontSize", "lstDrives", -1, LayoutProperty::FontSize},
    {"REVIEWPlayImageLeft", "imgButtons", 0, LayoutProperty::Left},
    {"REVIEWPlayImageTop", "imgButtons", 0, LayoutProperty::Top},
    {"REVIEWPlayImageHeight", "imgButtons", 0, LayoutProperty::Height},
    {"REVIEWPlayImageWidth", "imgButtons", 0, LayoutProperty::Width},
    {"REVIEWGraphImageLeft", "imgButtons", 1, LayoutProperty::Left},
    {"REVIEWGraphImageTop", "imgButtons", 1, LayoutProperty::Top},
    {"REVIEWGraphImageHeight", "imgButtons", 1, LayoutProperty::Height},
    {"REVIEWGraphImageWidth", "imgButtons", 1, LayoutProperty::Width},
    {"REVIEWSummaryImageLeft", "imgButtons", 2, LayoutProperty::Left},
    {"REVIEWSummaryImageTop", "imgButtons", 2, LayoutProperty::Top},
    {"REVIEWSummaryImageHeight", "imgButtons", 2, LayoutProperty::Height},
    {"REVIEWSummaryImageWidth", "imgButtons", 2, LayoutProperty::Width},
    {"REVIEWCloseImageLeft", "imgButtons", 3, LayoutProperty::Left},
    {"REVIEWCloseImageTop", "imgButtons", 3, LayoutProperty::Top},
    {"REVIEWCloseImageHeight", "imgButtons", 3, LayoutProperty::Height},
    {"REVIEWCloseImageWidth", "imgButtons", 3, LayoutProperty::Width},
    {"REVIEWButtonLabelFontSize", "lblButtons", 0, LayoutProperty::FontSize},
    {"REVIEWTitleLabelFontSize", "lblCaption", -1, LayoutProperty::FontSize},
}};

// What the screen's keys say at one resolution: the list, the four buttons, the
// captions' and the title's sizes.
using ReviewPlaces = std::array<ControlPlace, 7>;

// The screen at its design size, 500 x 300: the list over a row of four buttons
// as wide as the list, with even gaps. The screen starts from these places, and
// the 500 x 300 skins write them, so a skin that lacks the keys shows what the
// default skins show.
inline constexpr QSize kReviewDesignSize{500, 300};
inline constexpr ReviewPlaces kReviewDesign{{
    {"lstDrives", -1, 26, 32, 448, 226, 9.75},
    {"imgButtons", 0, 26, 263, 104, 23},
    {"imgButtons", 1, 141, 263, 104, 23},
    {"imgButtons", 2, 256, 263, 104, 23},
    {"imgButtons", 3, 370, 263, 104, 23},
    {"lblButtons", 0, 0, 0, 0, 0, 8.25},
    {"lblCaption", -1, 0, 0, 0, 0, 9.75},
}};

} // namespace vortana::layoutkeys
