#pragma once

#include <QString>

#include <functional>

namespace vortana::ui {
class ImageBox;
class Screen;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::screens {

// The design fonts of the screens.
inline const QString kDesignFont = QStringLiteral("Times New Roman");

struct TwipsRect
{
    double left, top, width, height;
};
struct TwipsPoint
{
    double left, top;
};

struct ButtonPair
{
    ui::ImageBox *image = nullptr;
    ui::SkinLabel *label = nullptr;
};

// Adds imgButtons(index) and lblButtons(index) at their design places (the
// screen's unit is twips for both) and wires them as one push button.
ButtonPair addButtonPair(ui::Screen &screen, int index, const QString &caption, TwipsRect picture,
                         TwipsPoint captionAt, double fontPoints, std::function<void()> onClick);

// Adds the title lblCaption and the close and minimise boxes at their design
// places (twips) and wires them with the window drag.
ui::SkinLabel *addChromeAndTitle(ui::Screen &screen, const QString &title, double titleLeft,
                                 double titleTop, double minimizeLeft, double minimizeTop,
                                 double closeLeft, double closeTop, double titlePoints = 9.75);

// A caption label: the design font at the given size, black on transparent,
// sized to its text.
ui::SkinLabel *addLabel(ui::Screen &screen, const QString &name, int index, const QString &text,
                        double left, double top, double fontPoints,
                        const QString &tag = QStringLiteral("Label"));

// The screen's load sequence: its layout pass, the skin, the pass again, the
// colours. A step that throws ends only itself.
void RunLoadSequence(ui::Screen &screen);

} // namespace vortana::screens
