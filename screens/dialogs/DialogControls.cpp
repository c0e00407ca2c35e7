#include "DialogControls.h"

#include "ControlTags.h"
#include "ImageBox.h"
#include "Screen.h"
#include "SkinLabel.h"

namespace vortana::dialogs {

ButtonPair AddButtonPair(ui::Screen &screen, int index, const QString &caption, double left,
                         double top, double width, double height, double captionLeft,
                         double captionTop)
{
    auto *image = screen.addControl(new ui::ImageBox, QStringLiteral("imgButtons"), index,
                                    QStringLiteral("Button"));
    image->setStretch(true);
    image->setPicture(screen.imgSkins(0)->picture());
    ui::Screen::placeTwips(image, left, top, width, height);

    auto *label = AddCentredLabel(screen, QStringLiteral("lblButtons"), index, QString(),
                                  QStringLiteral("Times New Roman"), 8.25, false, captionLeft,
                                  captionTop, 255, 195);
    ui::setTag(label, QStringLiteral("ButtonLabel"));
    ui::setForeColor(label, Qt::white);
    label->setText(caption);
    label->raise();
    return {image, label};
}

ui::SkinLabel *AddCentredLabel(ui::Screen &screen, const QString &name, int index,
                               const QString &text, const QString &family, double points, bool bold,
                               double left, double top, double width, double height)
{
    auto *label = screen.addControl(new ui::SkinLabel, name, index, QStringLiteral("Label"));
    QFont f(family);
    f.setBold(bold);
    label->setFont(f);
    ui::setFontPoints(label, points);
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
