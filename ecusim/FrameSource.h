#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace vortana::ecusim {

// Where a unit's stream frames come from when it does not compute them from its
// own engine: the data bytes of each frame and how the frames are spaced. The unit
// keeps the wire to itself (sync and length bytes, line rate, faults, the stop byte).
class FrameSource
{
public:
    virtual ~FrameSource() = default;

    // A stream of these registers, in this order, begins.
    virtual void beginStream(const QList<quint8> &registers) { Q_UNUSED(registers) }
    // How long after the previous frame the next one is due, in microseconds (0:
    // right behind it, at the line rate); nothing when there is no next frame. The
    // unit keeps to these times where the line lets it, and catches up where a frame
    // had to wait for the line. Asking twice without taking a frame gives the same answer.
    virtual std::optional<qint64> gapBeforeNextUs() = 0;
    // The data bytes of the next frame, one per register of the stream in its order.
    virtual QByteArray takeFrame(const QList<quint8> &registers) = 0;
};

} // namespace vortana::ecusim
