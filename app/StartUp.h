#pragma once

#include <QString>

#include <functional>

namespace vortana {

struct AppContext;

// What start-up hands on to the parts above the core.
struct StartUpHooks
{
    std::function<void(AppContext &)> loadColors;   // the colour scheme of the skin
    std::function<void(AppContext &)> showMainMenu; // shown without waiting for it
};

// Finds Local.Ini in the home folder, reads the skin settings, loads the
// colours and shows the main menu. Each step is protected on its own: a
// failure ends that step and the next one runs.
void StartUp(AppContext &app, const StartUpHooks &hooks);

// The text shown when the skin folder named in Local.Ini cannot be used.
QString SkinFolderMessage(const QString &scheme);

} // namespace vortana
