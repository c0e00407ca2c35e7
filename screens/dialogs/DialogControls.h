#pragma once

#include <QString>

namespace vortana::ui {
class Screen;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::dialogs {

// The button caption box of the small dialogs, in twips; captions keep its centre.
inline constexpr double kCaptionWidth = 255;

// A caption that sizes itself to its text and keeps its horizontal centre.
ui::SkinLabel *AddCentredLabel(ui::Screen &screen, const QString &name, int index,
                               const QString &text, const QString &family, double points, bool bold,
                               double left, double top, double width, double height);

// The fixed size of the dialogs and the advanced settings screen, 4590 x 2760
// twips; the dialogs' last load step.
void SetDialogSize(ui::Screen &screen);

} // namespace vortana::dialogs
