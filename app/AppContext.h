#pragma once

#include "AppState.h"

#include <QString>

#include <functional>

namespace vortana {

class Clock;
class LiveBoard;
class Prompter;
class SettingsStore;

// What the whole program shares: its state and the services behind the seams
// (time, message boxes, the per-user store, running pending window events).
// One object, passed by reference to whoever needs it.
struct AppContext
{
    AppState state;
    QString home; // the runtime home folder: Local.Ini, Skins, Bitmaps, ErrorLog.Txt
    Clock *clock = nullptr;
    Prompter *prompter = nullptr;
    SettingsStore *settings = nullptr;
    std::function<void()> yieldEvents = [] {};
    // Where the screens leave what they show for the phone page; null while it is off.
    LiveBoard *live = nullptr;
};

} // namespace vortana
