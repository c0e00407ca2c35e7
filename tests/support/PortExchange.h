#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QSerialPort>

namespace vortana::test {

// Sends bytes written in hex on an open port, as the program would, and reads the
// answer until `expected` bytes are there or the wait ends; what came, all of it
// (a unit that streams goes on after its answer).
inline QByteArray Exchange(QSerialPort &port, const char *hex, qsizetype expected,
                           int waitMs = 5'000)
{
    port.write(QByteArray::fromHex(hex));
    port.waitForBytesWritten(waitMs);
    QByteArray got;
    const QDeadlineTimer deadline(waitMs);
    while (got.size() < expected && !deadline.hasExpired()) {
        port.waitForReadyRead(50);
        got += port.readAll();
    }
    return got;
}

} // namespace vortana::test
