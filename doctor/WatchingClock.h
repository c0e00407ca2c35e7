#pragma once

#include "Clock.h"

namespace vortana::doctor {

class ObservedLink;

// The clock the doctor hands to the protocol code. Its pauses last as long as
// the real ones, but while they run it keeps looking at the channel, so the
// report can tell within a millisecond when the unit's answer arrived, although
// the handshake reads it only after its pause. It also adds up the pauses asked
// for, the floor under the time of any step.
class WatchingClock final : public Clock
{
public:
    WatchingClock(Clock &real, ObservedLink &link) : m_real(real), m_link(link) {}

    qint64 nowMs() const override { return m_real.nowMs(); }
    void pause(int ms) override;

    qint64 pausedMs() const { return m_pausedMs; }

private:
    Clock &m_real;
    ObservedLink &m_link;
    qint64 m_pausedMs = 0;
};

} // namespace vortana::doctor
