/*
 * Resolves a port number to a device name: the override first, then the ini entry, then the
 * platform default.
 */
#include "PortMap.h"

#include "IniFile.h"

namespace vortana {

QString PortMap::platformDefault(int port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(port);
#else
    // Numbering starts at 0 here: port 1 is /dev/ttyUSB0.
    return QStringLiteral("/dev/ttyUSB%1").arg(port - 1);
#endif
}

QString PortMap::deviceFor(int port) const
{
    if (port < 1 || port > 4)
        return {};
    if (!m_override.isEmpty())
        return m_override;
    const QString mapped =
        ReadIniValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), m_localIniPath)
            .trimmed();
    return mapped.isEmpty() ? platformDefault(port) : mapped;
}

} // namespace vortana
