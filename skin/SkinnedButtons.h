#pragma once

#include <QString>

#include <functional>

namespace vortana::ui {
class ImageBox;
class Screen;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::skin {

struct ButtonPair
{
    ui::ImageBox *image = nullptr;
    ui::SkinLabel *caption = nullptr;
};

// Adds imgButtons(index), stretching the released picture, and then
// lblButtons(index), white in the design font at fontPoints and sized to its
// text. The pair is neither placed nor wired yet.
ButtonPair AddButtonPair(ui::Screen &screen, int index, const QString &caption, double fontPoints);

// What a click on a button's picture does.
enum class ImageClick
{
    AsCaption, // the same as a click on its caption (the usual button)
    None,      // the picture only presses and releases
};

// Makes a picture and its caption one push button: a left press on either
// shows the screen's pressed picture and the pressed caption colour,
// a release of any button shows the released picture and
// ButtonForeColor. Pictures and colours are read at the moment of the event,
// so a skin change shows on the next press. onClick runs for a click on the
// caption, and on the picture unless imageClick is None.
void WireButtonPair(ui::Screen &screen, ui::ImageBox *image, ui::SkinLabel *caption,
                    std::function<void()> onClick, ImageClick imageClick = ImageClick::AsCaption);

// Wires imgButtons(i) with lblButtons(i) for every index the screen has from
// 0 to count - 1; onClick gets the index.
void WireButtonArrays(ui::Screen &screen, int count, const std::function<void(int)> &onClick,
                      ImageClick imageClick = ImageClick::AsCaption);

// The close and minimise boxes imgClose and imgMinimize (left press shows the
// pressed picture, left release the released one, a click closes or
// minimises), and moving the window by its background or lblCaption. Boxes
// the screen lacks are skipped.
void WireChrome(ui::Screen &screen);

// Adds imgMinimize and imgClose, unplaced, with their released pictures and
// tips, then wires the chrome with the drag. Add the title lblCaption first,
// so it becomes a drag handle.
void AddChrome(ui::Screen &screen);

} // namespace vortana::skin
