#pragma once

#include <QtGlobal>

namespace vortana {

// Monotonic time and pauses. The system clock sleeps without running events;
// tests use a clock that only advances when told to.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    virtual void pause(int ms) = 0;
};

class SystemClock final : public Clock
{
public:
    SystemClock();
    qint64 nowMs() const override;
    void pause(int ms) override;

private:
    qint64 m_startNs = 0;
};

} // namespace vortana
