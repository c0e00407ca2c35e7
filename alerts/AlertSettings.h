#pragma once

#include <QString>

namespace vortana::alerts {

// [Alerts] of Local.Ini. Enabled says alerts (standard error, and the voice
// or the tone); Voice picks speech over the tone; Volume is 0 to 100; Capture
// writes the event captures, with or without alerts; Shift also says "shift"
// when the shift light comes on. A missing section turns everything off.
struct AlertSettings
{
    bool enabled = false;
    bool voice = false;
    int volume = 80;
    bool capture = false;
    bool shift = false;
};
inline constexpr const char *kAlertsSection = "Alerts";
AlertSettings ReadAlertSettings(const QString &localIniPath);

} // namespace vortana::alerts
