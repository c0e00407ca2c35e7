#pragma once

#include <QColor>
#include <QString>

#include <span>

namespace vortana::ui {
class BarGauge;
class Screen;
class SkinLabel;
} // namespace vortana::ui

// What every screen builds with: its controls are added by the helpers below
// without a place, then its design-place table puts each where it was designed.
namespace vortana {
struct ColorValues;
}

namespace vortana::screens {

// A control's built-in place in twips, found by name and array index (-1 for a
// single control). A size below 0 keeps the control's own (a chrome box takes
// the size of its picture). A label that sizes itself to its text takes only
// the place; one that keeps its centre keeps the centre of the box the width
// gives.
struct DesignPlace
{
    const char *control;
    int index;
    double left, top;
    double width = -1, height = -1;
};

// Puts every control of the table that the screen has at its design place, in
// table order; rows naming a control the screen lacks are skipped.
void PlaceDesign(ui::Screen &screen, std::span<const DesignPlace> places);

// The push-button size every screen but the data menu is designed with.
inline constexpr double kButtonWidth = 1395;
inline constexpr double kButtonHeight = 345;

// The close and minimise boxes of the main menu, data menu and engine data
// screen: beyond the right edge of the design size, so they show only where a
// skin's chrome keys place them.
inline constexpr DesignPlace kMinimizeBoxPlace{"imgMinimize", -1, 8400, 900};
inline constexpr DesignPlace kCloseBoxPlace{"imgClose", -1, 8670, 900};

// The size of the advanced settings screen and the dialogs, whatever their
// layout file says; their last load step.
inline constexpr double kDialogWidth = 4590;
inline constexpr double kDialogHeight = 2760;
void SetDialogSize(ui::Screen &screen);
// The box the dialogs' button captions keep the centre of, whatever their text.
inline constexpr double kDialogCaptionWidth = 255;

// Adds the title lblCaption and the close and minimise boxes, and wires them
// with the window drag.
ui::SkinLabel *addChromeAndTitle(ui::Screen &screen, const QString &title,
                                 double titlePoints = 9.75);

// A caption label: the design font at the given size, black on transparent,
// sized to its text.
ui::SkinLabel *addLabel(ui::Screen &screen, const QString &name, int index, const QString &text,
                        double fontPoints, const QString &tag = QStringLiteral("Label"));

// A label tagged "Label" that keeps its horizontal centre whatever its text
// (its colour is the scheme's).
ui::SkinLabel *addCentredLabel(ui::Screen &screen, const QString &name, int index,
                               const QString &text, const QString &family, double points,
                               bool bold);

// A bar gauge tagged "ProgressBar" with its bounds, its bar before the first
// reading and the text shown over it: the design font at 15.75 points, black
// on white.
ui::BarGauge *addBarGauge(ui::Screen &screen, const QString &name, int min, int max, int start,
                          const QString &text);

// Centres lblButtons(index) on imgButtons(index), for a caption whose text
// changes after the layout put it in place.
void CentreButtonCaption(ui::Screen &screen, int index);

// One font size key serves the captions of buttons 0 to count - 1: the font of
// lblButtons(0) goes to the others, and each is centred on its picture.
void ShareButtonCaptionFont(ui::Screen &screen, int count);

// A list's colours in the scheme: the list box back colour, the label colour
// for its text and the title colour for its border and accents.
struct ListColors
{
    QColor back;
    QColor text;
    QColor accent;
};
ListColors ListColorsOf(const ColorValues &colors);

// What the message dialog says when a save did not reach its file: that it
// was not stored, and the name of the file, so the user can look for the cause.
QString NotSavedMessage(const QString &filePath);

} // namespace vortana::screens
