/*
 * Label and size helpers for the small dialogs, working in twips; here a label is given its place
 * as it is created.
 */
#include "DialogControls.h"

#include "ControlTags.h"
#include "Screen.h"
#include "SkinLabel.h"

namespace vortana::dialogs {

ui::SkinLabel *AddCentredLabel(ui::Screen &screen, const QString &name, int index,
                               const QString &text, const QString &family, double points, bool bold,
                               double left, double top, double width, double height)
{
    auto *label = screen.addControl(new ui::SkinLabel, name, index, QStringLiteral("Label"));
    QFont f(family);
    f.setBold(bold);
    label->setFont(f);
    ui::setFontPoints(label, points);
    // The box is set before centring and text, as its middle is what the caption keeps: left 2190
    // and width 255 give 2317.5.
    ui::Screen::placeTwips(label, left, top, width, height);
    label->setKeepCentre(true);
    label->setText(text);
    return label;
}

void SetDialogSize(ui::Screen &screen)
{
    screen.setFormWidthTwips(4590);
    screen.setFormHeightTwips(2760);
}

} // namespace vortana::dialogs
