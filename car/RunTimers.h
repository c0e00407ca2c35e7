#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vortana::car {

// A finished run: "0-100 km/h" and its time in seconds.
struct RunResult
{
    QString name;
    double seconds = 0;
    // "0-100 km/h 7.42 s", as the drive log's events carry it.
    QString text() const;
};

// The standing-start timers: a second standing still arms them, the first
// frame that moves starts them; the speed run ends where the speed crosses its
// target and the distance run where the distance does, each interpolated
// between the two frames around the crossing. Standing still again abandons
// what has not finished.
class RunTimers
{
public:
    static constexpr double kArmSeconds = 1.0;

    // Metric: 0-100 km/h and 400 m; English: 0-60 mph and a quarter mile.
    explicit RunTimers(bool english);

    // Takes one frame; the runs it finished.
    QList<RunResult> take(double seconds, double trueSpeedKph);

    bool armed() const { return m_armed; }
    bool running() const { return m_running; }
    QString speedRunName() const { return m_speedName; }
    QString distanceRunName() const { return m_distanceName; }

private:
    QString m_speedName;
    QString m_distanceName;
    double m_targetKph;
    double m_targetMetres;

    std::optional<double> m_standingSince;
    bool m_armed = false;
    bool m_running = false;
    bool m_speedDone = false;
    bool m_distanceDone = false;
    double m_start = 0;
    double m_metres = 0;
    double m_lastSeconds = 0;
    double m_lastKph = 0;
};

} // namespace vortana::car
