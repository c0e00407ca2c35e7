/*
 * Reads the gpsd settings, keeping the default for each value that is missing or unusable.
 */
#include "GpsSettings.h"

#include "Flags.h"
#include "IniFile.h"

namespace vortana::gps {

GpsSettings ReadGpsSettings(const QString &localIniPath)
{
    GpsSettings settings;
    const QString section = QLatin1String(kGpsSection);
    settings.enabled =
        ParseFlag(ReadIniValue(section, QStringLiteral("Enabled"), localIniPath)).value_or(false);
    const QString host = ReadIniValue(section, QStringLiteral("Host"), localIniPath).trimmed();
    if (!host.isEmpty())
        settings.host = host;
    bool ok = false;
    const uint port =
        ReadIniValue(section, QStringLiteral("Port"), localIniPath).trimmed().toUInt(&ok);
    // Checked before narrowing, since 70000 would wrap to 4464 in a quint16; text, 0 and 70000 all
    // leave 2947.
    if (ok && port > 0 && port <= 65535)
        settings.port = quint16(port);
    return settings;
}

} // namespace vortana::gps
