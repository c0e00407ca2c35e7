#pragma once

#include "Clock.h"

#include <functional>

namespace vortana::test {

// Time that moves only when the code under test pauses or waits.
class FakeClock final : public Clock
{
public:
    qint64 nowMs() const override { return m_now; }
    void pause(int ms) override { advance(ms > 0 ? ms : 0); }

    void advance(qint64 ms)
    {
        m_now += ms;
        ++m_pauses;
        if (onAdvance)
            onAdvance(m_now);
    }
    int pauses() const { return m_pauses; }

    std::function<void(qint64 now)> onAdvance; // lets a fake unit answer in time

private:
    qint64 m_now = 0;
    int m_pauses = 0;
};

} // namespace vortana::test
