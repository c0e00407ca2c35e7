/*
 * Builds each frame byte by byte in the order of the requested registers: the course supplies
 * engine speed, road speed and injection time for the current stream time, and the engine model
 * supplies the rest. Each frame then moves that time on, so the next one samples the course later.
 */
#include "CarCourse.h"

#include <QtGlobal>

#include <cmath>

namespace vortana::test {

namespace {
quint16 word(double raw)
{
    // Bounded before the cast, because converting a double outside quint16's range is undefined.
    return quint16(qBound(0.0, std::round(raw), 65535.0));
}
} // namespace

void CarCourse::beginStream(const QList<quint8> &registers)
{
    Q_UNUSED(registers)
    m_seconds = 0;
}

QByteArray CarCourse::takeFrame(const QList<quint8> &registers)
{
    const CarMoment now = m_course(m_seconds);
    m_engine.advanceTo(qint64(m_seconds * 1000));
    // 3200 rpm gives 256, so register 0x00 reads 1 and 0x01 reads 0.
    const quint16 rpm = word(now.rpm / 12.5);
    const quint16 inj = word(now.injMs * 100);
    QByteArray bytes;
    for (const quint8 r : registers) {
        quint8 b = m_engine.registerByte(r);
        switch (r) {
        case 0x00:
            b = quint8(rpm >> 8);
            break;
        case 0x01:
            b = quint8(rpm);
            break;
        case 0x0B:
            b = quint8(qBound(0, now.speedByte, 255));
            break;
        case 0x14:
        case 0x22:
            b = quint8(inj >> 8);
            break;
        case 0x15:
        case 0x23:
            b = quint8(inj);
            break;
        default:
            break;
        }
        bytes.append(char(b));
    }
    // Sync, length and data, back to back at 960 bytes a second.
    m_seconds += (registers.size() + 2) / 960.0;
    return bytes;
}

} // namespace vortana::test
