/*
 * Builds the controls of the colour settings screen from one table and returns typed pointers to
 * those the screen works with. BuildColorsControls goes through kControls twice: first to create,
 * name, tag and style each control, then to raise the button captions. After that it sizes the
 * screen, places the controls by name and looks up the pointers for ColorsControls. Names and
 * array indexes are the link between these steps, so a renamed control must be changed in the
 * table, the design places and the lookups together.
 */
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

namespace vortana::screens {

namespace {

constexpr double kTextPoints = 8.25;
constexpr double kTitlePoints = 9.75;

// Image slots whose pictures controls show before the skin is loaded.
constexpr auto kButtonUp = ui::SkinSlot::ButtonUp;
constexpr auto kCloseUp = ui::SkinSlot::CloseUp;
constexpr auto kMinimizeUp = ui::SkinSlot::MinimizeUp;

// A new kind needs its own case in makeControl; without one that function returns null, and
// addControl uses the result without a test.
enum class Kind
{
    Label,   // SkinLabel sized to its text
    Picture, // PixelPicture
    Image,   // ImageBox
    TextBox, // read-only QLineEdit
    List,    // drop-down QComboBox; text, when given, is its one entry
};

// The table below uses designated initialisers, which must follow the order of these fields, so
// moving a field here means reordering the entries that name it. Fields an entry leaves out take
// the defaults given here.
struct ControlSpec
{
    Kind kind;
    const char *name;
    int index = -1; // the place in a control array; -1 for a single control
    const char *text = nullptr;
    // Besides being passed to the screen, the tag "ButtonLabel" decides which controls
    // BuildColorsControls raises above the others.
    const char *tag = nullptr;
    const char *tip = nullptr;
    std::optional<ui::SkinSlot> slot = std::nullopt; // the image slot an image shows at first
    bool stretch = true;                             // an image stretches its picture over its box
    double points = kTextPoints;
    // Set on both the picture and the caption of OK and APPLY. A disabled widget gets no mouse
    // clicks, so both halves have to be enabled together before the button works.
    bool startsDisabled = false;
    // The control named here must stand earlier in the table, because addControl looks it up while
    // the table is still being worked through.
    const char *inside = nullptr; // the control this one lies in, instead of the screen
};

// Several tips are shared by a picture and its caption, so the same words appear whichever half
// the mouse rests on.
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
    {.kind = Kind::Label,
     .name = "lblCaption",
     .text = "COLOR SETTINGS",
     .tag = "TitleColor",
     .points = kTitlePoints},
    {.kind = Kind::Picture, .name = "picColorPalette"},
    {.kind = Kind::Picture, .name = "picColorsSquare", .inside = "picColorPalette"},
    {.kind = Kind::Image, .name = "imgSelected", .index = 0, .tip = kRowTip},
    {.kind = Kind::Image, .name = "imgSelected", .index = 1, .tip = kRowTip},
    {.kind = Kind::Image, .name = "imgSelected", .index = 2, .tip = kRowTip},
    {.kind = Kind::Image, .name = "imgSelected", .index = 3, .tip = kRowTip},
    {.kind = Kind::Image, .name = "imgSelected", .index = 4, .tip = kRowTip},
    {.kind = Kind::Image, .name = "imgSelected", .index = 5, .tip = kRowTip},
    {.kind = Kind::Image, .name = "imgSelected", .index = 6, .tip = kRowTip},
    {.kind = Kind::Label,
     .name = "lblLabelColor",
     .text = "LABEL COLOR",
     .tag = "Label",
     .tip = "Click here to set the color of all labels"},
    {.kind = Kind::Label,
     .name = "lblTitleColor",
     .text = "TITLE COLOR",
     .tag = "TitleColor",
     .tip = "Click here to set the color of the window name or title"},
    {.kind = Kind::Image,
     .name = "Image1",
     .tag = "Button",
     .tip = kButtonTextTip,
     .slot = kButtonUp},
    {.kind = Kind::Label,
     .name = "lblButtonLabelColor",
     .text = "TEXT COLOR",
     .tag = "ButtonLabel",
     .tip = kButtonTextTip},
    {.kind = Kind::TextBox,
     .name = "txtTextBoxBackGroundColor",
     .text = "TEXTBOX BACKGROUND COLOR",
     .tip = "Click here to set the background color for all text boxes"},
    {.kind = Kind::TextBox,
     .name = "txtTextBoxForeGroundColor",
     .text = "TEXTBOX FOREGROUND COLOR",
     .tip = "Click here to set the text color for all text boxes"},
    {.kind = Kind::List,
     .name = "lstListBoxBackGroundColor",
     .text = "LISTBOX BACKGROUND COLOR",
     .tip = "Click here to set the background color for all list boxes"},
    {.kind = Kind::List, .name = "cboSkinSchemes"},
    {.kind = Kind::List, .name = "cmbAvailDisplay", .points = kTitlePoints},
    {.kind = Kind::Image, .name = "imgShowHideSolidColors", .tip = kSolidTip},
    {.kind = Kind::Label,
     .name = "lblHideSolidColors",
     .text = "SHOW SOLID COLOR",
     .tag = "Label",
     .tip = "Click here to hide and show the solid colors palette"},
    {.kind = Kind::Image, .name = "imgAutoApply", .tip = kAutoTip},
    {.kind = Kind::Label,
     .name = "lblAutoApply",
     .text = "AUTO APPLY",
     .tag = "Label",
     .tip = kAutoTip},
    {.kind = Kind::Image,
     .name = "imgWindowsColors",
     .tag = "Button",
     .tip = kMoreTip,
     .slot = kButtonUp},
    {.kind = Kind::Label,
     .name = "lblWindowsColors",
     .text = "MORE COLOR...",
     .tag = "ButtonLabel",
     .tip = kMoreTip},
    {.kind = Kind::Image,
     .name = "imgSave",
     .tag = "Button",
     .tip = kOkTip,
     .slot = kButtonUp,
     .startsDisabled = true},
    {.kind = Kind::Label,
     .name = "lblSave",
     .text = "OK",
     .tag = "ButtonLabel",
     .tip = kOkTip,
     .startsDisabled = true},
    {.kind = Kind::Image, .name = "imgExit", .tag = "Button", .tip = kCancelTip, .slot = kButtonUp},
    {.kind = Kind::Label,
     .name = "lblExit",
     .text = "CANCEL",
     .tag = "ButtonLabel",
     .tip = kCancelTip},
    {.kind = Kind::Image,
     .name = "imgApply",
     .tag = "Button",
     .tip = kApplyTip,
     .slot = kButtonUp,
     .startsDisabled = true},
    {.kind = Kind::Label,
     .name = "lblApply",
     .text = "APPLY",
     .tag = "ButtonLabel",
     .tip = kApplyTip,
     .startsDisabled = true},
    {.kind = Kind::Image,
     .name = "imgClose",
     .tag = "Close",
     .tip = "Close",
     .slot = kCloseUp,
     .stretch = false},
    {.kind = Kind::Image,
     .name = "imgMinimize",
     .tag = "Minimize",
     .tip = "Minimize",
     .slot = kMinimizeUp,
     .stretch = false},
};

// Null gives an empty QString, so entries without a text or tag need no test by the caller. The
// bytes are read as Latin-1, so table texts must keep to that set.
QString textOf(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// The widget is made without a parent; addControl hands it to the screen straight away.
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
        // Images without a slot, such as the radio marks and the two check pictures, start with no
        // picture set here.
        if (spec.slot)
            image->setPicture(screen.imgSkins(*spec.slot)->picture());
        return image;
    }
    case Kind::TextBox: {
        // Read-only, since the box is a colour sample and not an entry field. ClickFocus lets a
        // mouse click focus it but leaves it out of the Tab order.
        auto *box = new QLineEdit(textOf(spec.text));
        box->setReadOnly(true);
        box->setFrame(true);
        box->setFocusPolicy(Qt::ClickFocus);
        return box;
    }
    case Kind::List: {
        auto *list = new QComboBox;
        list->setEditable(false);
        // StrongFocus accepts focus from both Tab and a click. The list rows in kColorRows are
        // selected by focus, so with a weaker policy one of the two ways would no longer select
        // them.
        list->setFocusPolicy(Qt::StrongFocus);
        if (spec.text)
            list->addItem(textOf(spec.text));
        return list;
    }
    }
    // Not reached while each Kind has its case above.
    return nullptr;
}

void addControl(ui::Screen &screen, const ControlSpec &spec)
{
    // Name and index together identify a control: the seven radio marks share the name imgSelected
    // and differ in index alone.
    QWidget *control = screen.addControl(makeControl(screen, spec), QLatin1String(spec.name),
                                         spec.index, textOf(spec.tag));
    if (spec.tip)
        control->setToolTip(textOf(spec.tip));
    if (spec.startsDisabled)
        control->setEnabled(false);
    if (spec.inside) {
        // Positions of this control count from its new parent's corner from now on, not from the
        // screen's. The explicit hide keeps it out of sight when the parent is shown; it takes a
        // show() of its own to appear.
        control->setParent(screen.control(QLatin1String(spec.inside)));
        control->hide();
    }
    // The family must be set before the size, because setFont replaces the whole font and would
    // undo the points.
    control->setFont(QFont(layoutkeys::kDesignFont));
    ui::SetFontPoints(control, spec.points);
}

void placeDesign(ui::Screen &screen)
{
    // The design size is kept in twips and converted to whole-window pixels before the controls
    // are placed.
    screen.resize(ui::TwipsToPixels(kDesignWidth), ui::TwipsToPixels(kDesignHeight));
    screens::PlaceDesign(screen, kColorsDesignPlaces);
}

// Pairs a button's picture with its caption, so the two can be handled as one button. Both names
// must match entries of kControls of the kinds Image and Label.
skin::ButtonPair buttonPair(const ui::Screen &screen, const char *image, const char *caption)
{
    return {screen.controlAs<ui::ImageBox>(QLatin1String(image)),
            screen.controlAs<ui::SkinLabel>(QLatin1String(caption))};
}

// Collects the controls the screen drives directly. The colour samples are left out; the tables of
// ColorRows refer to those by name.
ColorsControls findControls(const ui::Screen &screen)
{
    ColorsControls c;
    c.palette = screen.controlAs<PixelPicture>(QStringLiteral("picColorPalette"));
    c.square = screen.controlAs<PixelPicture>(QStringLiteral("picColorsSquare"));
    // Runs over indexes 0 to 6, so a larger kRowCount needs a further imgSelected entry in
    // kControls.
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
    // Creation follows table order, which also sets the first stacking: siblings made later lie on
    // top.
    for (const ControlSpec &spec : kControls)
        addControl(screen, spec);
    // Captions sit over their pictures, so they are stacked above everything built.
    for (const ControlSpec &spec : kControls)
        if (spec.tag && QLatin1String(spec.tag) == QLatin1String("ButtonLabel"))
            screen.control(QLatin1String(spec.name), spec.index)->raise();
    // Placing and looking up both go by name, so they wait until the whole table has been built.
    placeDesign(screen);
    return findControls(screen);
}

} // namespace vortana::screens
