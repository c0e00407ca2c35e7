#pragma once

#include "LayoutRow.h"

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

} // namespace vortana::layoutkeys
