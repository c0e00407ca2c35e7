#pragma once

#include <QString>

#include <functional>
#include <span>

namespace vortana::ui {
class Screen;
}

namespace vortana::skin {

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

struct LayoutResult
{
    int applied = 0;       // keys applied before the pass ended
    bool complete = false; // every key of the list was applied
    QString failedKey;     // the key that ended the pass, if any
};

// Reads the rows' keys in order from the section Tag2 of the current layout
// file and applies each at once. The first key that is missing, does not
// convert, or names a value its control cannot take (a size or font size not
// above 0, a place or size beyond the toolkit's 32767 pixels, a font above 200
// points) ends the pass silently; what was applied stays. atEnd runs only
// when the whole list was applied.
LayoutResult RunLayoutPass(ui::Screen &screen, std::span<const LayoutRow> rows,
                           const std::function<void()> &atEnd = {});

// The layout pass of a main screen: Tag2 := FormResolution, then the rows.
LayoutResult LayoutPass(ui::Screen &screen, std::span<const LayoutRow> rows,
                        const std::function<void()> &atEnd = {});

// The size class of the advanced settings screen and the dialogs; their
// layout pass only sets Tag2 to it.
inline const QString kDialogSizeClass = QStringLiteral("306x184");
void DialogLayoutPass(ui::Screen &screen);

} // namespace vortana::skin
