/*
 * Reads the alert settings from the ini file, where a flag that is missing or cannot be parsed
 * counts as off.
 */
#include "AlertSettings.h"

#include "Flags.h"
#include "IniFile.h"

#include <algorithm>

namespace vortana::alerts {

AlertSettings ReadAlertSettings(const QString &localIniPath)
{
    const QString section = QLatin1String(kAlertsSection);
    const auto flag = [&](const char *key) {
        return ParseFlag(ReadIniValue(section, QLatin1String(key), localIniPath)).value_or(false);
    };
    AlertSettings settings;
    settings.enabled = flag("Enabled");
    settings.voice = flag("Voice");
    settings.capture = flag("Capture");
    settings.shift = flag("Shift");
    bool ok = false;
    const int volume =
        ReadIniValue(section, QStringLiteral("Volume"), localIniPath).trimmed().toInt(&ok);
    // A missing or non-numeric volume keeps the default of 80, while 150 becomes 100 and -5
    // becomes 0.
    if (ok)
        settings.volume = std::clamp(volume, 0, 100);
    return settings;
}

} // namespace vortana::alerts
