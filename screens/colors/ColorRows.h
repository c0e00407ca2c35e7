#pragma once

#include <QString>

#include <array>

namespace vortana::screens {

// Which colour of a control a row edits or a pick changes.
enum class ColorPart
{
    Fore,
    Back
};

struct ControlPart
{
    const char *control;
    ColorPart part;
};

// What a control of a row does to select it, besides a click on the row's radio mark.
enum class SelectOn
{
    Click,       // its clicked signal
    LeftRelease, // a left button release on it (text boxes have no click of their own)
    Focus,       // it takes the keyboard focus (lists)
};

struct RowSelector
{
    const char *control = nullptr; // none: the slot is unused
    SelectOn on = SelectOn::Click;
};

// One row of the screen: its radio mark index, the ColorTarget it selects, the
// controls that select it, the sample whose colour it edits and the key that
// colour is saved under (none for the scheme list's row).
struct ColorRow
{
    int index;
    const char *target;
    std::array<RowSelector, 2> selectedBy;
    ControlPart sample;
    const char *saveKey;
};

// Radio mark indexes the screen refers to by meaning: the row selected after
// every layout pass and the row of the scheme list.
inline constexpr int kLabelColorRow = 0;
inline constexpr int kSkinSchemesRow = 5;
inline constexpr int kRowCount = 7;

// In the order the colours are saved; the scheme row last, with no key.
extern const std::array<ColorRow, kRowCount> kColorRows;
const ColorRow *RowByIndex(int index);
const ColorRow *RowByTarget(const QString &target);

// Where a new colour goes for a target, as a pick from the pictures or as the
// chooser's answer: up to three controls, changed in order.
struct TargetSpread
{
    const char *target;
    std::array<ControlPart, 3> fromPicture;
    int pictureCount;
    std::array<ControlPart, 3> fromChooser;
    int chooserCount;
};

extern const std::array<TargetSpread, 6> kTargetSpreads;
const TargetSpread *SpreadOf(const QString &target);

inline constexpr char kSkinSchemesTarget[] = "SkinSchemes";

} // namespace vortana::screens
