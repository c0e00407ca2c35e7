#pragma once

#include "AppState.h"

#include <QString>

#include <array>
#include <optional>

namespace vortana {

class SettingsStore;

inline constexpr int kMaxPauseMs = 999;
inline constexpr char kDefaultEngineInit[] = "FFFFEF";

// The six pauses, in order D1 to D6, with their defaults: D1 to D3 pace the
// wake-up bytes, D4 to D6 the register probes and the stream request.
struct PauseRow
{
    const char *name;
    QString LinkParameterTexts::*field;
    int defaultMs;
};

inline constexpr std::array<PauseRow, 6> kPauseRows{{
    {"D1", &LinkParameterTexts::D1, 100},
    {"D2", &LinkParameterTexts::D2, 100},
    {"D3", &LinkParameterTexts::D3, 100},
    {"D4", &LinkParameterTexts::D4, 25},
    {"D5", &LinkParameterTexts::D5, 25},
    {"D6", &LinkParameterTexts::D6, 25},
}};

// The link parameters a fresh store gives: FF FF EF and 100 100 100 25 25 25.
LinkParameterTexts DefaultLinkParameters();

// A pause text that is a whole number 0 to 999, digits only; nothing otherwise.
std::optional<int> ParsePauseMs(const QString &text);

// The initialisation bytes and the six pauses, kept in the per-user store,
// section "Settings": "EngineInit" (the three bytes joined) and "D1" to "D6".
void LoadLinkParameters(LinkParameterTexts &params, const SettingsStore &store);

// The seven values are stored together, so a cut or a full disk never leaves
// the bytes of one apply beside the pauses of another. True when stored.
bool SaveLinkParameters(const LinkParameterTexts &params, SettingsStore &store);

} // namespace vortana
