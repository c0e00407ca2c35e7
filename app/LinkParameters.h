#pragma once

namespace vortana {

struct AppState;
class SettingsStore;

// The initialisation bytes and the six pauses, kept in the per-user store,
// section "Settings": "EngineInit" (the three bytes joined) and "D1" to "D6".
void LoadLinkParameters(AppState &state, const SettingsStore &store);

// Each value is written on its own; a failed write is passed over.
void SaveLinkParameters(const AppState &state, SettingsStore &store);

} // namespace vortana
