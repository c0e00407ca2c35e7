#pragma once

#include "QtSerialLink.h"

#include <QByteArray>
#include <QString>

namespace vortana::test {

// Wakes the unit on the device with FF FF EF as the main menu's handshake
// would, so a screen that comes after the connection finds it awake. True
// when it answered 10.
inline bool WakeUnit(const QString &device)
{
    link::QtSerialLink link([device](int) { return device; });
    if (!link.open())
        return false;
    link.send(QByteArray::fromHex("FFFFEF"));
    QByteArray answer;
    for (int i = 0; i < 20 && answer.isEmpty() && link.waitForBytes(100); ++i)
        answer += link.read().value_or(QByteArray());
    return answer.endsWith(char(0x10));
}

} // namespace vortana::test
