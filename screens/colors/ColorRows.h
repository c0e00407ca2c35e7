#pragma once

#include <QString>

#include <array>

namespace vortana::colors {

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

// One row of the screen: its radio mark index, the ColorTarget it selects, the
// sample whose colour it edits and the key that colour is saved under (none for
// the scheme list's row).
struct ColorRow
{
    int index;
    const char *target;
    ControlPart sample;
    const char *saveKey;
};

// In the order the colours are saved; the scheme row last, with no key.
extern const std::array<ColorRow, 7> kColorRows;
const ColorRow *rowByIndex(int index);
const ColorRow *rowByTarget(const QString &target);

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
const TargetSpread *spreadOf(const QString &target);

inline constexpr char kSkinSchemesTarget[] = "SkinSchemes";

} // namespace vortana::colors
