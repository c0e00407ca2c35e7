#pragma once

#include "LayoutRow.h"

#include <array>
#include <span>

namespace vortana::layoutkeys {

// The car page of the engine data screen ([Car] Enabled), read after the
// screen's own keys: its CAR button beside CLOSE, and each part's caption,
// value and font. Part i is a computed reading shown in the gauges' frame:
// 0 GEAR, 1 TRUE SPEED, 2 INJ DUTY (its bar, barCarDuty), 3 FUEL FLOW,
// 4 ECONOMY, 5 the trip's economy, 6 TRIP, 7 the 0-100 time, 8 the 400 m time
// (7 and 8 with their best below).
inline constexpr std::array<LayoutRow, 67> kCarPageLayout{{
    {"CARButtonImageLeft", "imgButtons", 7, LayoutProperty::Left},
    {"CARButtonImageTop", "imgButtons", 7, LayoutProperty::Top},
    {"CARButtonImageHeight", "imgButtons", 7, LayoutProperty::Height},
    {"CARButtonImageWidth", "imgButtons", 7, LayoutProperty::Width},
    {"CARButtonLabelFontSize", "lblButtons", 7, LayoutProperty::FontSize},
    {"CARCaption0Left", "lblCarCaption", 0, LayoutProperty::Left},
    {"CARCaption0Top", "lblCarCaption", 0, LayoutProperty::Top},
    {"CARCaption0FontSize", "lblCarCaption", 0, LayoutProperty::FontSize},
    {"CARCaption1Left", "lblCarCaption", 1, LayoutProperty::Left},
    {"CARCaption1Top", "lblCarCaption", 1, LayoutProperty::Top},
    {"CARCaption1FontSize", "lblCarCaption", 1, LayoutProperty::FontSize},
    {"CARCaption2Left", "lblCarCaption", 2, LayoutProperty::Left},
    {"CARCaption2Top", "lblCarCaption", 2, LayoutProperty::Top},
    {"CARCaption2FontSize", "lblCarCaption", 2, LayoutProperty::FontSize},
    {"CARCaption3Left", "lblCarCaption", 3, LayoutProperty::Left},
    {"CARCaption3Top", "lblCarCaption", 3, LayoutProperty::Top},
    {"CARCaption3FontSize", "lblCarCaption", 3, LayoutProperty::FontSize},
    {"CARCaption4Left", "lblCarCaption", 4, LayoutProperty::Left},
    {"CARCaption4Top", "lblCarCaption", 4, LayoutProperty::Top},
    {"CARCaption4FontSize", "lblCarCaption", 4, LayoutProperty::FontSize},
    {"CARCaption5Left", "lblCarCaption", 5, LayoutProperty::Left},
    {"CARCaption5Top", "lblCarCaption", 5, LayoutProperty::Top},
    {"CARCaption5FontSize", "lblCarCaption", 5, LayoutProperty::FontSize},
    {"CARCaption6Left", "lblCarCaption", 6, LayoutProperty::Left},
    {"CARCaption6Top", "lblCarCaption", 6, LayoutProperty::Top},
    {"CARCaption6FontSize", "lblCarCaption", 6, LayoutProperty::FontSize},
    {"CARCaption7Left", "lblCarCaption", 7, LayoutProperty::Left},
    {"CARCaption7Top", "lblCarCaption", 7, LayoutProperty::Top},
    {"CARCaption7FontSize", "lblCarCaption", 7, LayoutProperty::FontSize},
    {"CARCaption8Left", "lblCarCaption", 8, LayoutProperty::Left},
    {"CARCaption8Top", "lblCarCaption", 8, LayoutProperty::Top},
    {"CARCaption8FontSize", "lblCarCaption", 8, LayoutProperty::FontSize},
    {"CARValue0Left", "lblCarValue", 0, LayoutProperty::Left},
    {"CARValue0Top", "lblCarValue", 0, LayoutProperty::Top},
    {"CARValue0FontSize", "lblCarValue", 0, LayoutProperty::FontSize},
    {"CARValue1Left", "lblCarValue", 1, LayoutProperty::Left},
    {"CARValue1Top", "lblCarValue", 1, LayoutProperty::Top},
    {"CARValue1FontSize", "lblCarValue", 1, LayoutProperty::FontSize},
    {"CARValue3Left", "lblCarValue", 3, LayoutProperty::Left},
    {"CARValue3Top", "lblCarValue", 3, LayoutProperty::Top},
    {"CARValue3FontSize", "lblCarValue", 3, LayoutProperty::FontSize},
    {"CARValue4Left", "lblCarValue", 4, LayoutProperty::Left},
    {"CARValue4Top", "lblCarValue", 4, LayoutProperty::Top},
    {"CARValue4FontSize", "lblCarValue", 4, LayoutProperty::FontSize},
    {"CARValue5Left", "lblCarValue", 5, LayoutProperty::Left},
    {"CARValue5Top", "lblCarValue", 5, LayoutProperty::Top},
    {"CARValue5FontSize", "lblCarValue", 5, LayoutProperty::FontSize},
    {"CARValue6Left", "lblCarValue", 6, LayoutProperty::Left},
    {"CARValue6Top", "lblCarValue", 6, LayoutProperty::Top},
    {"CARValue6FontSize", "lblCarValue", 6, LayoutProperty::FontSize},
    {"CARValue7Left", "lblCarValue", 7, LayoutProperty::Left},
    {"CARValue7Top", "lblCarValue", 7, LayoutProperty::Top},
    {"CARValue7FontSize", "lblCarValue", 7, LayoutProperty::FontSize},
    {"CARValue8Left", "lblCarValue", 8, LayoutProperty::Left},
    {"CARValue8Top", "lblCarValue", 8, LayoutProperty::Top},
    {"CARValue8FontSize", "lblCarValue", 8, LayoutProperty::FontSize},
    {"CARBest7Left", "lblCarBest", 7, LayoutProperty::Left},
    {"CARBest7Top", "lblCarBest", 7, LayoutProperty::Top},
    {"CARBest7FontSize", "lblCarBest", 7, LayoutProperty::FontSize},
    {"CARBest8Left", "lblCarBest", 8, LayoutProperty::Left},
    {"CARBest8Top", "lblCarBest", 8, LayoutProperty::Top},
    {"CARBest8FontSize", "lblCarBest", 8, LayoutProperty::FontSize},
    {"CARDutyLeft", "barCarDuty", -1, LayoutProperty::Left},
    {"CARDutyTop", "barCarDuty", -1, LayoutProperty::Top},
    {"CARDutyHeight", "barCarDuty", -1, LayoutProperty::Height},
    {"CARDutyWidth", "barCarDuty", -1, LayoutProperty::Width},
    {"CARDutyFontSize", "barCarDuty", -1, LayoutProperty::FontSize},
}};

// Which size of text a part of the car page is drawn in.
enum class CarText : quint8
{
    Caption,
    Value,
    Gear,
    Speed,
};

// Where a part of the car page stands, as shares of the gauges' frame (Shape1),
// so every resolution and the built-in design place it alike; a bar has a size.
struct CarPagePart
{
    const char *control;
    int index;
    CarText text;
    double left;
    double top;
    double width = 0;
    double height = 0;
};

inline constexpr double kCarRightColumn = 0.40;
inline constexpr double kCarSecondColumn = 0.70;
inline constexpr double kCarRows[4] = {0.03, 0.27, 0.51, 0.75};
inline constexpr double kCarValueDrop = 0.065; // a value below its caption
inline constexpr double kCarBestDrop = 0.16;

// Part i's caption and value on the right: (column, row) of the grid.
inline constexpr CarPagePart kCarPageParts[] = {
    {"lblCarCaption", 0, CarText::Caption, 0.03, 0.03},
    {"lblCarValue", 0, CarText::Gear, 0.08, 0.07},
    {"lblCarCaption", 1, CarText::Caption, 0.03, 0.62},
    {"lblCarValue", 1, CarText::Speed, 0.03, 0.69},
    {"lblCarCaption", 2, CarText::Caption, kCarRightColumn, kCarRows[0]},
    {"barCarDuty", -1, CarText::Value, kCarRightColumn, kCarRows[0] + kCarValueDrop, 0.27, 0.12},
    {"lblCarCaption", 3, CarText::Caption, kCarSecondColumn, kCarRows[0]},
    {"lblCarValue", 3, CarText::Value, kCarSecondColumn, kCarRows[0] + kCarValueDrop},
    {"lblCarCaption", 4, CarText::Caption, kCarRightColumn, kCarRows[1]},
    {"lblCarValue", 4, CarText::Value, kCarRightColumn, kCarRows[1] + kCarValueDrop},
    {"lblCarCaption", 5, CarText::Caption, kCarSecondColumn, kCarRows[1]},
    {"lblCarValue", 5, CarText::Value, kCarSecondColumn, kCarRows[1] + kCarValueDrop},
    {"lblCarCaption", 6, CarText::Caption, kCarRightColumn, kCarRows[2]},
    {"lblCarValue", 6, CarText::Value, kCarRightColumn, kCarRows[2] + kCarValueDrop},
    {"lblCarCaption", 7, CarText::Caption, kCarRightColumn, kCarRows[3]},
    {"lblCarValue", 7, CarText::Value, kCarRightColumn, kCarRows[3] + kCarValueDrop},
    {"lblCarBest", 7, CarText::Caption, kCarRightColumn, kCarRows[3] + kCarBestDrop},
    {"lblCarCaption", 8, CarText::Caption, kCarSecondColumn, kCarRows[3]},
    {"lblCarValue", 8, CarText::Value, kCarSecondColumn, kCarRows[3] + kCarValueDrop},
    {"lblCarBest", 8, CarText::Caption, kCarSecondColumn, kCarRows[3] + kCarBestDrop},
};

// The sizes of the built-in design (500 x 300), in points.
struct CarFonts
{
    double caption;
    double value;
    double gear;
    double speed;
    double of(CarText text) const
    {
        switch (text) {
        case CarText::Caption:
            return caption;
        case CarText::Value:
            return value;
        case CarText::Gear:
            return gear;
        case CarText::Speed:
            return speed;
        }
        return value;
    }
};
inline constexpr CarFonts kCarDesignFonts{8.25, 12, 72, 20};

// The CAR button's keys, the first of the page's.
inline constexpr std::span<const LayoutRow> kCarButtonLayout = std::span(kCarPageLayout).first(5);

// What the CAR button's keys say at one resolution: its picture and its caption's
// size, the size of CLOSE's beside it.
using CarButtonPlaces = std::array<ControlPlace, 2>;

// The CAR button at the engine data screen's design size (500 x 300): the screen
// starts from it and the 500 x 300 skins write it.
inline constexpr CarButtonPlaces kCarButtonDesign{{
    {"imgButtons", 7, 305, 263, 93, 23},
    {"lblButtons", 7, 0, 0, 0, 0, 8.25},
}};

} // namespace vortana::layoutkeys
