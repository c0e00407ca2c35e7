#pragma once

#include <QString>

namespace vortana::gps {

// [GPS] in Local.Ini: Enabled (a flag, off when missing), Host and Port of gpsd.
struct GpsSettings
{
    bool enabled = false;
    QString host = QStringLiteral("localhost");
    quint16 port = 2947;
};
GpsSettings ReadGpsSettings(const QString &localIniPath);

inline constexpr const char *kGpsSection = "GPS";

} // namespace vortana::gps
