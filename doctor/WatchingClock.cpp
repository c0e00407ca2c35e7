#include "WatchingClock.h"

#include "ObservedLink.h"

namespace vortana::doctor {

void WatchingClock::pause(int ms)
{
    if (ms <= 0) {
        m_real.pause(ms);
        return;
    }
    m_pausedMs += ms;
    const qint64 end = m_real.nowMs() + ms;
    for (qint64 left = ms; left > 0; left = end - m_real.nowMs()) {
        if (!m_link.isOpen()) {
            m_real.pause(int(left));
            return;
        }
        m_link.watch();
        // Nothing new yet: sleep in the driver until a byte comes. Bytes already
        // waiting would wake it at once, so then look again every millisecond.
        if (m_link.inner()->waitingCount().value_or(0) == 0)
            m_link.inner()->waitForBytes(int(qMin<qint64>(left, 100)));
        else
            m_real.pause(1);
    }
}

} // namespace vortana::doctor
