#include "RecordedStream.h"

#include "EcuModel.h"

namespace vortana::test {

namespace {

// Wakes the unit and sends the request; returns the time reached.
qint64 requestStream(ecusim::EcuModel &unit)
{
    qint64 now = 0;
    unit.receive(QByteArray::fromHex("FFFFEF"), now);
    for (const int r : kStreamRegisters) {
        unit.receive(quint8(0x5A), now += 25);
        unit.receive(quint8(r), now += 25);
    }
    now += 25;
    unit.takeDue(now); // the answers to the request itself
    unit.receive(quint8(0xF0), now);
    return now;
}

} // namespace

QByteArray RecordedStream(int seconds)
{
    ecusim::EcuModel unit;
    qint64 now = requestStream(unit);
    QByteArray stream;
    for (int second = 0; second < seconds; ++second)
        stream += unit.takeDue(now += 1000);
    return stream;
}

QList<QByteArray> RecordedFrames(int count)
{
    // A frame of 21 bytes takes about 22 ms on the line.
    const QByteArray stream = RecordedStream(1 + count * 22 / 1000);
    const QByteArray head = QByteArray::fromHex("FF13");
    QList<QByteArray> frames;
    for (qsizetype at = stream.indexOf(head); at >= 0 && frames.size() < count;
         at = stream.indexOf(head, at + 2)) {
        if (at + 21 <= stream.size())
            frames << stream.mid(at, 21);
    }
    return frames;
}

} // namespace vortana::test
