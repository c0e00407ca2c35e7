/*
 * Steps a small state machine once a frame: standing arms it, the first moving frame starts both
 * runs, and later frames add distance and look for the two crossings. Each frame is compared with
 * the one before, so frames must come in time order.
 */
#include "RunTimers.h"

#include "EnglishUnits.h"
#include "NumberFormat.h"

namespace vortana::car {

namespace {
constexpr double kStandingKph = 1.0;
constexpr double kQuarterMileMetres = 402.336;

// Where between two frames a rising quantity crossed its target.
double crossing(double t0, double v0, double t1, double v1, double target)
{
    if (v1 <= v0)
        return t1;
    // From 98 km/h at 10.0 s to 102 at 10.1 s, a target of 100 is met at 10.05 s.
    return t0 + (target - v0) / (v1 - v0) * (t1 - t0);
}
} // namespace

QString RunResult::text() const
{
    return QStringLiteral("%1 %2 s").arg(name, ProcessPids::FormatNumber(seconds, 2));
}

RunTimers::RunTimers(bool english)
    : m_speedName(english ? QStringLiteral("0-60 mph") : QStringLiteral("0-100 km/h")),
      m_distanceName(english ? QStringLiteral("1/4 mile") : QStringLiteral("400 m")),
      m_targetKph(english ? 60 / ToMph(1) : 100), m_targetMetres(english ? kQuarterMileMetres : 400)
{}

QList<RunResult> RunTimers::take(double seconds, double kph)
{
    QList<RunResult> finished;
    if (kph < kStandingKph) {
        m_running = false;
        if (!m_standingSince)
            m_standingSince = seconds;
        m_armed = seconds - *m_standingSince >= kArmSeconds - 1e-9;
    } else if (!m_running) {
        m_standingSince.reset();
        if (m_armed) {
            m_armed = false;
            m_running = true;
            m_speedDone = m_distanceDone = false;
            m_start = seconds;
            m_metres = 0;
        }
    } else {
        const double dt = seconds - m_lastSeconds;
        const double metresBefore = m_metres;
        // The mean of both speeds over the interval, in m/s: 36 then 72 km/h half a second apart
        // add 7.5 m.
        m_metres += (m_lastKph + kph) / 2 / 3.6 * dt;
        if (!m_speedDone && kph >= m_targetKph) {
            m_speedDone = true;
            finished.append(
                {m_speedName,
                 crossing(m_lastSeconds, m_lastKph, seconds, kph, m_targetKph) - m_start});
        }
        if (!m_distanceDone && m_metres >= m_targetMetres) {
            m_distanceDone = true;
            finished.append({m_distanceName, crossing(m_lastSeconds, metresBefore, seconds,
                                                      m_metres, m_targetMetres) -
                                                 m_start});
        }
        // Once both are done, a new run needs another standstill, as m_armed was cleared at the
        // start.
        m_running = !(m_speedDone && m_distanceDone);
    }
    // Kept in every branch, since the first running frame already needs the frame before it.
    m_lastSeconds = seconds;
    m_lastKph = kph;
    return finished;
}

} // namespace vortana::car
