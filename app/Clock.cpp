/*
 * Reads the steady clock as whole milliseconds since construction, and sleeps the calling thread
 * for pauses.
 */
#include "Clock.h"

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>

namespace vortana {

namespace {
qint64 steadyNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::SystemClock() : m_startNs(steadyNs()) {}

qint64 SystemClock::nowMs() const
{
    return (steadyNs() - m_startNs) / 1000000;
}

void SystemClock::pause(int ms)
{
    // A negative count cast to unsigned long would become an enormous sleep.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace vortana
