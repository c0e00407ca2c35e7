#pragma once

#include <QString>

namespace vortana {

// Port numbers 1 to 4 to device names: Local.Ini section "Ports", keys "COM1"
// to "COM4", else the platform's usual names. A demo override maps every port
// to one device.
class PortMap
{
public:
    explicit PortMap(QString localIniPath = QString()) : m_localIniPath(std::move(localIniPath)) {}

    void setLocalIniPath(const QString &path) { m_localIniPath = path; }
    void setOverride(const QString &device) { m_override = device; }

    // Empty for a port outside 1 to 4.
    QString deviceFor(int port) const;

    // Inline so the generator of the default Local.Ini writes the same names without
    // linking the serial library.
    static QString platformDefault(int port)
    {
        return QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
    }

private:
    QString m_localIniPath;
    QString m_override;
};

} // namespace vortana
