#include "ColorsControls.h"

#include "ColorsDesign.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "ImageBox.h"
#include "PixelPicture.h"
#include "Screen.h"
#include "SkinLabel.h"
#include "Units.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace vortana::colors {

namespace {

constexpr double kTextPoints = 8.25;
constexpr double kTitlePoints = 9.75;

// Image slots whose pictures controls show before the skin is loaded.
constexpr auto kButtonUp = ui::SkinSlot::ButtonUp;
constexpr auto kCloseUp = ui::SkinSlot::CloseUp;
constexpr auto kMinimizeUp = ui::SkinSlot::MinimizeUp;

enum class Kind
{
    Label,   // SkinLabel sized to its text
    Picture, // PixelPicture
    Image,   // ImageBox
    TextBox, // read-only QLineEdit
    List,    // drop-down QComboBox; text, when given, is its one entry
};

struct ControlSpec
{
    Kind kind;
    const char *name;
    int index;
    const char *text;
    const char *tag;
    const char *tip;
    std::optional<ui::SkinSlot> slot; // the image slot an image shows from the start
    bool stretch = true;              // an image stretches its picture over its box
    double points = kTextPoints;
    bool startsDisabled = false;
    const char *inside = nullptr; // the control this one lies in, instead of the screen
};

constexpr char kRowTip[] = "Click on these radio buttons to select what's to the right of them";
constexpr char kButtonTextTip[] = "Click here to set the color of all text on buttons";
constexpr char kSolidTip[] = "Click here to show and hide the solid colors";
constexpr char kAutoTip[] = "Click here for all color changes to take effect immediately";
constexpr char kMoreTip[] = "Click here to go to the Windows Colors screen";
constexpr char kOkTip[] = "Click here to apply your changes and close this window";
constexpr char kCancelTip[] = "Click here to cancel your changes or to close this window";
constexpr char kApplyTip[] = "Click here to apply your color changes and leave the window open";

// Design order: the colour and skin walks visit controls in it, and later
// controls lie above earlier ones.
constexpr ControlSpec kControls[] = {
    {Kind::Label, "lblCaption", -1, "COLOR SETTINGS", "TitleColor", nullptr, std::nullopt, true,
     kTitlePoints},
    {Kind::Picture, "picColorPalette", -1, nullptr, nullptr, nullptr},
    {Kind::Picture, "picColorsSquare", -1, nullptr, nullptr, nullptr, std::nullopt, true,
     kTextPoints, false, "picColorPalette"},
    {Kind::Image, "imgSelected", 0, nullptr, nullptr, kRowTip},
    {Kind::Image, "imgSelected", 1, nullptr, nullptr, kRowTip},
    {Kind::Image, "imgSelected", 2, nullptr, nullptr, kRowTip},
    {Kind::Image, "imgSelected", 3, nullptr, nullptr, kRowTip},
    {Kind::Image, "imgSelected", 4, nullptr, nullptr, kRowTip},
    {Kind::Image, "imgSelected", 5, nullptr, nullptr, kRowTip},
    {Kind::Image, "imgSelected", 6, nullptr, nullptr, kRowTip},
    {Kind::Label, "lblLabelColor", -1, "LABEL COLOR", "Label",
     "Click here to set the color of all labels"},
    {Kind::Label, "lblTitleColor", -1, "TITLE COLOR", "TitleColor",
     "Click here to set the color of the window name or title"},
    {Kind::Image, "Image1", -1, nullptr, "Button", kButtonTextTip, kButtonUp},
    {Kind::Label, "lblButtonLabelColor", -1, "TEXT COLOR", "ButtonLabel", kButtonTextTip},
    {Kind::TextBox, "txtTextBoxBackGroundColor", -1, "TEXTBOX BACKGROUND COLOR", nullptr,
     "Click here to set the background color for all text boxes"},
    {Kind::TextBox, "txtTextBoxForeGroundColor", -1, "TEXTBOX FOREGROUND COLOR", nullptr,
     "Click here to set the text color for all text boxes"},
    {Kind::List, "lstListBoxBackGroundColor", -1, "LISTBOX BACKGROUND COLOR", nullptr,
     "Click here to set the background color for all list boxes"},
    {Kind::List, "cboSkinSchemes", -1, nullptr, nullptr, nullptr},
    {Kind::List, "cmbAvailDisplay", -1, nullptr, nullptr, nullptr, std::nullopt, true,
     kTitlePoints},
    {Kind::Image, "imgShowHideSolidColors", -1, nullptr, nullptr, kSolidTip},
    {Kind::Label, "lblHideSolidColors", -1, "SHOW SOLID COLOR", "Label",
     "Click here to hide and show the solid colors palette"},
    {Kind::Image, "imgAutoApply", -1, nullptr, nullptr, kAutoTip},
    {Kind::Label, "lblAutoApply", -1, "AUTO APPLY", "Label", kAutoTip},
    {Kind::Image, "imgWindowsColors", -1, nullptr, "Button", kMoreTip, kButtonUp},
    {Kind::Label, "lblWindowsColors", -1, "MORE COLOR...", "ButtonLabel", kMoreTip},
    {Kind::Image, "imgSave", -1, nullptr, "Button", kOkTip, kButtonUp, true, kTextPoints, true},
    {Kind::Label, "lblSave", -1, "OK", "ButtonLabel", kOkTip, std::nullopt, true, kTextPoints,
     true},
    {Kind::Image, "imgExit", -1, nullptr, "Button", kCancelTip, kButtonUp},
    {Kind::Label, "lblExit", -1, "CANCEL", "ButtonLabel", kCancelTip},
    {Kind::Image, "imgApply", -1, nullptr, "Button", kApplyTip, kButtonUp, true, kTextPoints, true},
    {Kind::Label, "lblApply", -1, "APPLY", "ButtonLabel", kApplyTip, std::nullopt, true,
     kTextPoints, true},
    {Kind::Image, "imgClose", -1, nullptr, "Close", "Close", kCloseUp, false},
    {Kind::Image, "imgMinimize", -1, nullptr, "Minimize", "Minimize", kMinimizeUp, false},
};

QString textOf(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

QWidget *makeControl(const ui::Screen &screen, const ControlSpec &spec)
{
    switch (spec.kind) {
    case Kind::Label:
        return new ui::SkinLabel(textOf(spec.text));
    case Kind::Picture:
        return new PixelPicture;
    case Kind::Image: {
        auto *image = new ui::ImageBox;
        image->setStretch(spec.stretch);
        if (spec.slot)
            image->setPicture(screen.imgSkins(*spec.slot)->picture());
        return image;
    }
    case Kind::TextBox: {
        auto *box = new QLineEdit(textOf(spec.text));
        box->setReadOnly(true);
        box->setFrame(true);
        box->setFocusPolicy(Qt::ClickFocus);
        return box;
    }
    case Kind::List: {
        auto *list = new QComboBox;
        list->setEditable(false);
        list->setFocusPolicy(Qt::StrongFocus);
        if (spec.text)
            list->addItem(textOf(spec.text));
        return list;
    }
    }
    return nullptr;
}

void addControl(ui::Screen &screen, const ControlSpec &spec)
{
    QWidget *control = screen.addControl(makeControl(screen, spec), QLatin1String(spec.name),
                                         spec.index, textOf(spec.tag));
    if (spec.tip)
        control->setToolTip(textOf(spec.tip));
    if (spec.startsDisabled)
        control->setEnabled(false);
    if (spec.inside) {
        control->setParent(screen.control(QLatin1String(spec.inside)));
        control->hide();
    }
    control->setFont(QFont(layoutkeys::kDesignFont));
    ui::setFontPoints(control, spec.points);
}

void placeDesign(ui::Screen &screen)
{
    screen.resize(ui::twipsToPixels(kDesignWidth), ui::twipsToPixels(kDesignHeight));
    screens::PlaceDesign(screen, kColorsDesignPlaces);
}

skin::ButtonPair buttonPair(const ui::Screen &screen, const char *image, const char *caption)
{
    return {screen.controlAs<ui::ImageBox>(QLatin1String(image)),
            screen.controlAs<ui::SkinLabel>(QLatin1String(caption))};
}

ColorsControls findControls(const ui::Screen &screen)
{
    ColorsControls c;
    c.palette = screen.controlAs<PixelPicture>(QStringLiteral("picColorPalette"));
    c.square = screen.controlAs<PixelPicture>(QStringLiteral("picColorsSquare"));
    for (int i = 0; i < kRowCount; ++i)
        c.imgSelected[size_t(i)] = screen.controlAs<ui::ImageBox>(QStringLiteral("imgSelected"), i);
    c.cboSkinSchemes = screen.controlAs<QComboBox>(QStringLiteral("cboSkinSchemes"));
    c.cmbAvailDisplay = screen.controlAs<QComboBox>(QStringLiteral("cmbAvailDisplay"));
    c.imgShowHideSolidColors =
        screen.controlAs<ui::ImageBox>(QStringLiteral("imgShowHideSolidColors"));
    c.lblHideSolidColors = screen.controlAs<ui::SkinLabel>(QStringLiteral("lblHideSolidColors"));
    c.imgAutoApply = screen.controlAs<ui::ImageBox>(QStringLiteral("imgAutoApply"));
    c.lblAutoApply = screen.controlAs<ui::SkinLabel>(QStringLiteral("lblAutoApply"));
    c.windowsColors = buttonPair(screen, "imgWindowsColors", "lblWindowsColors");
    c.save = buttonPair(screen, "imgSave", "lblSave");
    c.exit = buttonPair(screen, "imgExit", "lblExit");
    c.apply = buttonPair(screen, "imgApply", "lblApply");
    return c;
}

} // namespace

ColorsControls BuildColorsControls(ui::Screen &screen)
{
    for (const ControlSpec &spec : kControls)
        addControl(screen, spec);
    // Captions sit over their pictures, so they are stacked above everything built.
    for (const ControlSpec &spec : kControls)
        if (spec.tag && QLatin1String(spec.tag) == QLatin1String("ButtonLabel"))
            screen.control(QLatin1String(spec.name), spec.index)->raise();
    placeDesign(screen);
    return findControls(screen);
}

} // namespace vortana::colors
