#pragma once

#include "LayoutRow.h"

#include <QSize>
#include <QString>

#include <functional>
#include <span>

namespace vortana::ui {
class Screen;
}

namespace vortana::skin {

struct LayoutResult
{
    int applied = 0;       // keys applied before the pass ended
    bool complete = false; // every key of the list was applied
    QString failedKey;     // the key that ended the pass, if any
};

// Reads the rows' keys in order from the section Tag2 of the current layout
// file and applies each at once. The first key that is missing, does not
// convert, or names a value its control cannot take (a size below 0, a font
// size not above 0, a place or size beyond the toolkit's 32767 pixels, a font
// above 200 points) ends the pass silently; what was applied stays. atEnd runs only
// when the whole list was applied.
LayoutResult RunLayoutPass(ui::Screen &screen, std::span<const layoutkeys::LayoutRow> rows,
                           const std::function<void()> &atEnd = {});

// The layout pass of a main screen: Tag2 := FormResolution, then the rows.
LayoutResult LayoutPass(ui::Screen &screen, std::span<const layoutkeys::LayoutRow> rows,
                        const std::function<void()> &atEnd = {});

// A screen without a design table of its own starts from its layout rows with
// the values of its design size: the places (pixels) and font sizes (points) of
// the controls, and the screen's size. They are taken as a layout file's would
// be, with the same limits; the first row without a value, or with one its
// control cannot take, ends it. Rows that place a part of a screen (a bar, a
// button) and not the screen's size need no size.
LayoutResult ApplyDesign(ui::Screen &screen, std::span<const layoutkeys::LayoutRow> rows,
                         std::span<const layoutkeys::ControlPlace> places, QSize size = {});

// The layout pass of the advanced settings screen and the dialogs: it only
// sets Tag2 to their size class.
void DialogLayoutPass(ui::Screen &screen);

} // namespace vortana::skin
