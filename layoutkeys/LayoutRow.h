#pragma once

#include <QtGlobal>

#include <span>
#include <string_view>

namespace vortana::layoutkeys {

// What one layout key sets. Sizes of the screen are twips; places and sizes of
// controls are in the screen's unit (or pixels where the row says so); font
// sizes are points; the border width is whole pixels; the last two are flags.
enum class LayoutProperty : quint8
{
    FormWidth,
    FormHeight,
    Left,
    Top,
    Width,
    Height,
    FontSize,
    BorderWidth,
    Visible,
    Segments,
};

enum class LayoutUnit : quint8
{
    Screen, // the screen's own coordinate unit
    Pixels, // pixels whatever the screen uses (a box inside a pixel-based picture)
};

// One key of a screen's layout list. control names a control of the screen
// (with its array index, or -1), or is nullptr for the screen itself.
struct LayoutRow
{
    const char *key;
    const char *control;
    int index;
    LayoutProperty property;
    LayoutUnit unit = LayoutUnit::Screen;
};

// Where a control of a screen stands at one resolution, in pixels, and the size of its
// text in points: what a screen's layout keys for that control say there. A size or a
// font size the keys do not set is left 0.
struct ControlPlace
{
    const char *control;
    int index;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double points = 0;
};

// The size of text a screen's design places give one of its controls (the first place
// naming it), 0 when they give it none: what the screen builds the control with before
// its places are applied.
constexpr double DesignPoints(std::span<const ControlPlace> places, std::string_view control)
{
    for (const ControlPlace &place : places) {
        if (control == place.control)
            return place.points;
    }
    return 0;
}

} // namespace vortana::layoutkeys
