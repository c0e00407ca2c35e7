#pragma once

#include "EcuModel.h"

#include <QByteArray>
#include <QList>

namespace vortana::test {

// A stream request for these registers: 5A r for each, then F0.
inline QByteArray RequestFor(const QByteArray &registers)
{
    QByteArray request;
    for (char r : registers)
        request += '\x5A' + QByteArray(1, r);
    return request + '\xF0';
}

// The simulated unit on a fake clock, driven the way the program drives it: a
// byte, a pause.
struct UnitBench
{
    explicit UnitBench(const ecusim::EcuOptions &options = {}) : model(options) {}
    explicit UnitBench(ecusim::EcuModel unit) : model(std::move(unit)) {}

    // Sends the bytes one by one, each followed by the pause; returns all that arrived.
    QByteArray send(const QByteArray &bytes, int pauseMs)
    {
        QByteArray got;
        for (char b : bytes) {
            model.receive(quint8(b), now);
            got += wait(pauseMs);
        }
        return got;
    }
    QByteArray wait(int ms)
    {
        now += ms;
        return model.takeDue(now);
    }
    QList<ecusim::WireByte> waitTimed(int ms)
    {
        now += ms;
        return model.takeDueTimed(now);
    }
    QByteArray wake() { return send(QByteArray::fromHex("FFFFEF"), 100); }
    QByteArray probe(quint8 reg) { return send(QByteArray(1, '\x5A') + char(reg) + '\x30', 25); }
    // Sends the request paced at 25 ms a byte and returns the acknowledgements.
    QByteArray request(const QByteArray &registers) { return send(RequestFor(registers), 25); }

    ecusim::EcuModel model;
    qint64 now = 0;
};

} // namespace vortana::test
