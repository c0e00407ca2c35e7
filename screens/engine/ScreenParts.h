#pragma once

#include "SkinnedButtons.h"

#include <QString>

namespace vortana::ui {
class Screen;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::screens {

using skin::kDesignFont;

struct TwipsRect
{
    double left, top, width, height;
};
struct TwipsPoint
{
    double left, top;
};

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

} // namespace vortana::screens
