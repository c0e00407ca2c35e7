#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace vortana::screens {

// Plays a recorded drive: samples at their times (seconds), at x1, x4 or x16,
// showing at each moment the last sample due. apply(i) puts sample i on the
// gauges; it is called only when the sample shown changes (the first is shown
// by seek(start()) once the gauges are there). Stops at the end.
class Playback : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 40;
    static constexpr int kSpeeds[] = {1, 4, 16};

    Playback(std::vector<double> times, std::function<void(qsizetype)> apply,
             QObject *parent = nullptr);

    void play();
    void pause();
    void togglePlaying();
    // x1 -> x4 -> x16 -> x1.
    void nextSpeed();
    void setSpeed(int speed);
    // Moves to a time of the drive (held within it) and shows it at once.
    void seek(double seconds);
    void seekFraction(double fraction);
    // Moves on by this much wall-clock time at the current speed; the timer's step.
    void advance(double wallSeconds);

    bool playing() const { return m_timer.isActive(); }
    int speed() const { return m_speed; }
    double position() const { return m_position; }
    double start() const { return m_times.empty() ? 0.0 : m_times.front(); }
    double end() const { return m_times.empty() ? 0.0 : m_times.back(); }
    qsizetype shown() const { return m_shown; }
    qsizetype count() const { return qsizetype(m_times.size()); }

signals:
    void changed(); // position, speed or playing

private:
    void show();

    std::vector<double> m_times;
    std::function<void(qsizetype)> m_apply;
    QTimer m_timer;
    QElapsedTimer m_wall;
    double m_position = 0;
    qsizetype m_shown = -1;
    int m_speed = 1;
};

} // namespace vortana::screens
