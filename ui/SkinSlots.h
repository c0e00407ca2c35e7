#pragma once

#include <QtGlobal>

#include <array>

namespace vortana::ui {

// The slots of a screen's image set (imgSkins), in the order the skin loader
// fills them.
enum class SkinSlot : quint8
{
    ButtonUp,
    ButtonDown,
    CheckOn,
    CheckOff,
    CloseUp,
    CloseDown,
    MinimizeUp,
    MinimizeDown,
    RadioOn,
    RadioOff,
    RestoreUp,
    RestoreDown,
};
inline constexpr int kSkinSlotCount = 12;

// The picture file of each slot in a scheme's folder, in slot order, and the
// bar fill every gauge takes.
inline constexpr std::array<const char *, kSkinSlotCount> kSlotFiles{
    "ButtonUP.Jpg", "ButtonDN.Jpg", "CheckON.Jpg",    "CheckOFF.Jpg",
    "CloseUP.Jpg",  "CloseDN.Jpg",  "MinimizeUP.Jpg", "MinimizeDN.Jpg",
    "RadioON.Jpg",  "RadioOFF.Jpg", "RestoreUP.Jpg",  "RestoreDN.Jpg"};
inline constexpr const char *kGaugeFillFile = "ProgressBarImage.Jpg";
// A gauge's fill at a warning and at a critical level; a scheme may leave them
// out (or hold pictures that do not read), and the plain colours serve.
inline constexpr const char *kGaugeWarningFile = "ProgressBarWarning.Jpg";
inline constexpr const char *kGaugeCriticalFile = "ProgressBarCritical.Jpg";

} // namespace vortana::ui
