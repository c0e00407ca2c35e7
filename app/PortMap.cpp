/*
 * Picks a device name afresh on each call, the override before the file's entry, and that before
 * the platform default.
 */
#include "PortMap.h"

#include "IniFile.h"

namespace vortana {

QString PortMap::deviceFor(int port) const
{
    if (port < 1 || port > 4)
        return {};
    if (!m_override.isEmpty())
        return m_override;
    const QString mapped =
        ReadIniValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), m_localIniPath)
            .trimmed();
    // A blank entry counts as missing.
    return mapped.isEmpty() ? platformDefault(port) : mapped;
}

} // namespace vortana
