#pragma once

#include <QString>

namespace vortana::ui {
class ImageBox;
class Screen;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::dialogs {

// The controls every small dialog builds the same way; places are design twips.
struct ButtonPair
{
    ui::ImageBox *image;
    ui::SkinLabel *caption;
};

ButtonPair AddButtonPair(ui::Screen &screen, int index, const QString &caption, double left,
                         double top, double width, double height, double captionLeft,
                         double captionTop);

// A caption that sizes itself to its text and keeps its horizontal centre.
ui::SkinLabel *AddCentredLabel(ui::Screen &screen, const QString &name, int index,
                               const QString &text, const QString &family, double points, bool bold,
                               double left, double top, double width, double height);

// The dialogs' last load step: their fixed size of 4590 x 2760 twips.
void SetDialogSize(ui::Screen &screen);

} // namespace vortana::dialogs
