/*
 * Builds the skinned push buttons and the window chrome of a screen and connects their mouse
 * signals. A button is two controls, a picture and a caption, which share one press and one
 * release handler, so a press on either changes both. The handlers fetch pictures from the
 * screen's image slots and colours from the app state when they run, instead of keeping copies.
 * Controls must be added before they are wired, because the wiring finds them by name or takes
 * their pointers.
 */
#include "SkinnedButtons.h"

#include "AppContext.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "ImageBox.h"
#include "Screen.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"
#include "WindowDragger.h"

#include <QPointer>

namespace vortana::skin {

namespace {

void showPressed(ui::Screen &screen, ui::ImageBox *image, ui::SkinLabel *caption)
{
    image->setPicture(screen.imgSkins(ui::SkinSlot::ButtonDown)->picture());
    // ButtonDownForeColor is an index into the 16-colour palette, unlike ButtonForeColor in
    // showReleased, which is a packed colour value.
    ui::SetForeColor(caption, SkinsAndColors::PressedCaptionColor(
                                  screen.app().state.colors.ButtonDownForeColor));
}

void showReleased(ui::Screen &screen, ui::ImageBox *image, ui::SkinLabel *caption)
{
    image->setPicture(screen.imgSkins(ui::SkinSlot::ButtonUp)->picture());
    ui::SetForeColor(caption, ui::ColorFromPacked(screen.app().state.colors.ButtonForeColor));
}

// A chrome box: left press and left release swap its two pictures.
void wireBox(ui::Screen &screen, ui::ImageBox *box, ui::SkinSlot upSlot, ui::SkinSlot downSlot,
             std::function<void()> onClick)
{
    // The box is also the context object, so Qt drops the connection when the box is destroyed.
    QObject::connect(box, &ui::ImageBox::pressed, box,
                     [&screen, box, downSlot](Qt::MouseButton button, Qt::MouseButtons) {
                         if (button == Qt::LeftButton)
                             box->setPicture(screen.imgSkins(downSlot)->picture());
                     });
    QObject::connect(box, &ui::ImageBox::released, box,
                     [&screen, box, upSlot](Qt::MouseButton button, Qt::MouseButtons) {
                         if (button == Qt::LeftButton)
                             box->setPicture(screen.imgSkins(upSlot)->picture());
                     });
    QObject::connect(box, &ui::ImageBox::clicked, box, std::move(onClick));
}

// A chrome box tagged, and tipped, with the word its skin picture goes by.
void addChromeBox(ui::Screen &screen, const QString &name, const QString &tip, ui::SkinSlot slot)
{
    // One word serves as tag and as tooltip. SlotForTag compares the tag exactly when a skin is
    // applied, so a reworded or translated tip passed here would leave the box out of skin
    // changes.
    auto *box = screen.addControl(new ui::ImageBox, name, -1, tip);
    box->setPicture(screen.imgSkins(slot)->picture());
    box->setToolTip(tip);
}

} // namespace

ButtonPair AddButtonPair(ui::Screen &screen, int index, const QString &caption, double fontPoints)
{
    auto *image = screen.addControl(new ui::ImageBox, QStringLiteral("imgButtons"), index,
                                    QStringLiteral("Button"));
    image->setStretch(true);
    image->setPicture(screen.imgSkins(ui::SkinSlot::ButtonUp)->picture());

    auto *label = screen.addControl(new ui::SkinLabel, QStringLiteral("lblButtons"), index,
                                    QStringLiteral("ButtonLabel"));
    label->setFont(QFont(layoutkeys::kDesignFont));
    ui::SetFontPoints(label, fontPoints);
    // Only a starting colour: SetColors paints controls tagged ButtonLabel with ButtonForeColor.
    ui::SetForeColor(label, Qt::white);
    label->setText(caption);
    return {image, label};
}

void WireButtonPair(ui::Screen &screen, ui::ImageBox *image, ui::SkinLabel *caption,
                    std::function<void()> onClick, ImageClick imageClick)
{
    // WireButtonArrays relies on this test to pass over an index that lacks its picture or its
    // caption.
    if (!image || !caption)
        return;
    auto press = [&screen, image, caption](Qt::MouseButton button, Qt::MouseButtons buttons) {
        // The left button must also be the only one held: with the right button already down, a
        // left press is ignored.
        if (button == Qt::LeftButton && buttons == Qt::LeftButton)
            showPressed(screen, image, caption);
    };
    // Accepts a release of any button, so the pair cannot stay in its pressed look after a mix of
    // buttons.
    auto release = [&screen, image, caption](Qt::MouseButton, Qt::MouseButtons) {
        showReleased(screen, image, caption);
    };
    QObject::connect(image, &ui::ImageBox::pressed, image, press);
    QObject::connect(caption, &ui::SkinLabel::pressed, caption, press);
    QObject::connect(image, &ui::ImageBox::released, image, release);
    QObject::connect(caption, &ui::SkinLabel::released, caption, release);
    if (onClick) {
        QObject::connect(caption, &ui::SkinLabel::clicked, caption, onClick);
        // Passes the picture's click on through the caption's own signal, so onClick is connected
        // once and whatever else listens to the caption's clicked hears picture clicks as well.
        if (imageClick == ImageClick::AsCaption)
            QObject::connect(image, &ui::ImageBox::clicked, caption,
                             [caption] { emit caption->clicked(); });
    }
}

void WireButtonArrays(ui::Screen &screen, int count, const std::function<void(int)> &onClick,
                      ImageClick imageClick)
{
    for (int i = 0; i < count; ++i) {
        auto *image = screen.controlAs<ui::ImageBox>(QStringLiteral("imgButtons"), i);
        auto *caption = screen.controlAs<ui::SkinLabel>(QStringLiteral("lblButtons"), i);
        // An empty onClick has to be handed on as an empty function. Wrapped in the lambda it
        // would count as set, get connected, and throw std::bad_function_call on the first click.
        WireButtonPair(screen, image, caption,
                       onClick ? std::function<void()>([onClick, i] { onClick(i); })
                               : std::function<void()>(),
                       imageClick);
    }
}

void WireChrome(ui::Screen &screen)
{
    // A guarded pointer that turns null once the screen is destroyed, so the close and minimise
    // handlers then do nothing.
    QPointer<ui::Screen> target(&screen);
    if (auto *close = screen.controlAs<ui::ImageBox>(QStringLiteral("imgClose")))
        wireBox(screen, close, ui::SkinSlot::CloseUp, ui::SkinSlot::CloseDown, [target] {
            if (target)
                target->close();
        });
    if (auto *minimize = screen.controlAs<ui::ImageBox>(QStringLiteral("imgMinimize")))
        wireBox(screen, minimize, ui::SkinSlot::MinimizeUp, ui::SkinSlot::MinimizeDown, [target] {
            if (target)
                target->minimizeScreen();
        });
    auto *dragger = new WindowDragger(&screen);
    dragger->addHandle(&screen);
    if (QWidget *caption = screen.control(QStringLiteral("lblCaption")))
        dragger->addHandle(caption);
}

void AddChrome(ui::Screen &screen)
{
    addChromeBox(screen, QStringLiteral("imgMinimize"), QStringLiteral("Minimize"),
                 ui::SkinSlot::MinimizeUp);
    addChromeBox(screen, QStringLiteral("imgClose"), QStringLiteral("Close"),
                 ui::SkinSlot::CloseUp);
    // Comes last because WireChrome looks both boxes up by name and skips one that has not been
    // added yet.
    WireChrome(screen);
}

} // namespace vortana::skin
