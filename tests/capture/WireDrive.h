#pragma once

#include "Clock.h"
#include "SerialLink.h"

#include <QByteArray>
#include <QList>

namespace vortana::test {

// A drive of a unit through a channel, byte by byte, written out in the test rather
// than borrowed from the program: the wake-up, a probe of every register, a stream.
struct WireDrive
{
    link::SerialLink &link;
    Clock &clock;
    int pauseMs = 0; // after each byte of a probe or a request

    // What is waiting once anything is, or nothing after a second.
    QByteArray answer()
    {
        const qint64 start = clock.nowMs();
        while (link.waitingCount().value_or(0) == 0) {
            if (clock.nowMs() - start >= 1000)
                return {};
            clock.pause(1);
        }
        link.setReadLength(0);
        return link.read().value_or(QByteArray());
    }
    QByteArray exchange(quint8 byte)
    {
        link.sendByte(byte);
        clock.pause(pauseMs);
        return answer();
    }
    bool wake()
    {
        for (quint8 b : {0xFF, 0xFF, 0xEF}) {
            link.sendByte(b);
            clock.pause(100);
        }
        link.setReadLength(0);
        return link.read().value_or(QByteArray()).endsWith('\x10');
    }
    QList<int> scan()
    {
        QList<int> found;
        for (int r = 0; r < 36; ++r) {
            link.discard();
            if (!exchange(0x5A).endsWith('\xA5'))
                continue;
            link.discard();
            const QByteArray echo = exchange(quint8(r));
            if (!echo.isEmpty() && quint8(echo.back()) == r)
                found << r;
            exchange(0x30);
        }
        return found;
    }
    // Requests the registers, takes every byte that comes for ms, stops the stream
    // and takes what follows for a tenth of a second.
    QByteArray stream(const QList<int> &registers, int ms)
    {
        link.discard();
        for (int r : registers) {
            link.sendByte(0x5A);
            clock.pause(pauseMs);
            link.sendByte(quint8(r));
            clock.pause(pauseMs);
        }
        link.sendByte(0xF0);
        QByteArray wire = collect(ms);
        link.sendByte(0x30);
        wire += collect(100);
        return wire;
    }
    QByteArray collect(int ms)
    {
        link.setReadLength(0);
        QByteArray wire;
        const qint64 start = clock.nowMs();
        while (clock.nowMs() - start < ms) {
            clock.pause(1);
            wire += link.read().value_or(QByteArray());
        }
        return wire;
    }
};

// The data bytes of the frames of n registers in a unit's output, hunting over
// anything else as the program's receiver does.
inline QList<QByteArray> FramesIn(const QByteArray &wire, int n)
{
    QList<QByteArray> frames;
    qsizetype i = 0;
    while (i + 2 + n <= wire.size()) {
        if (quint8(wire[i]) == 0xFF && quint8(wire[i + 1]) == n) {
            frames << wire.mid(i + 2, n);
            i += 2 + n;
        } else {
            ++i;
        }
    }
    return frames;
}

} // namespace vortana::test
