#pragma once

#include "FakeSerialLink.h"

#include <QByteArray>

#include <bitset>

namespace vortana::test {

// A unit played on the fake channel: wakes on three bytes, then answers each
// probe (command, register, stop byte) as configured. Answers go out
// `latencyMs` after the byte that asked for them.
struct ScriptedUnit
{
    QByteArray wakeAnswer = QByteArray::fromHex("10"); // empty: stays silent
    QByteArray ack = QByteArray::fromHex("A5");        // empty: never acknowledges
    std::bitset<36> offered;                           // registers echoed
    QByteArray stopAnswer;                             // answer to the stop byte
    qint64 latencyMs = 5;

    int received = 0;
    bool expectRegister = false;

    void attach(FakeSerialLink &link)
    {
        link.setResponder([this](FakeSerialLink &l, const QByteArray &sent) {
            for (const char c : sent)
                hear(l, static_cast<quint8>(c));
        });
    }

    void hear(FakeSerialLink &link, quint8 byte)
    {
        ++received;
        if (received <= 3) {
            if (received == 3 && !wakeAnswer.isEmpty())
                link.feedAfter(latencyMs, wakeAnswer);
            return;
        }
        if (expectRegister) {
            expectRegister = false;
            if (byte < offered.size() && offered.test(byte))
                link.feedAfter(latencyMs, QByteArray(1, static_cast<char>(byte)));
            return;
        }
        if (byte == 0x5A && !ack.isEmpty()) {
            expectRegister = true;
            link.feedAfter(latencyMs, ack);
        } else if (byte == 0x30 && !stopAnswer.isEmpty()) {
            link.feedAfter(latencyMs, stopAnswer);
        }
    }
};

} // namespace vortana::test
