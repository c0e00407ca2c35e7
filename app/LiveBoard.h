#pragma once

#include "GaugeLevels.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vortana {

// One gauge as the engine data screen shows it after a whole frame.
struct LiveGauge
{
    int number = 0; // 1 to 20
    QString caption;
    QString unit; // empty when the gauge has none
    QString text; // as the gauge shows it ("N/A" before any reading)
    std::optional<double> value;
    Level level = Level::Normal;
    double fill = 0;                // the bar, 0 to 1
    std::optional<double> peak;     // the session's highest reading
    std::optional<double> peakFill; // the bar's highest, 0 to 1
    qint64 readAtMs = -1;           // LiveBoard::nowMs() of its last reading, -1 for none
};

// The whole screen after a frame: its title as the screen would show it with
// fresh data, the gauges at a critical level, and every gauge.
struct LiveFrame
{
    QString title;
    QStringList critical; // short names, as the title names them
    qint64 frameAtMs = -1;
    std::vector<LiveGauge> gauges;
    // The readings computed from the car's facts, when they are set (number: the
    // reading's place, from 1).
    std::vector<LiveGauge> car;
};

// The session's last fault code reading: the lines as the codes screen lists
// them and the unit's identity.
struct LiveCodes
{
    bool read = false;
    QStringList lines;
    QString identity;
    QDateTime readAt;
};

// Where the display leaves what it shows for readers on other threads (the
// phone page). publish* only swaps a pointer under a lock no reader holds for
// longer than a copy of it, so the display never waits for a reader.
class LiveBoard
{
public:
    LiveBoard();

    // Milliseconds on one monotonic clock shared by the publisher and the readers.
    qint64 nowMs() const;

    void publishFrame(std::shared_ptr<const LiveFrame> frame);
    std::shared_ptr<const LiveFrame> frame() const;
    // Changes with every frame published: readers tell a new frame by it.
    quint64 frameSerial() const;

    void publishCodes(std::shared_ptr<const LiveCodes> codes);
    std::shared_ptr<const LiveCodes> codes() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const LiveFrame> m_frame; // guarded by m_mutex
    std::shared_ptr<const LiveCodes> m_codes; // guarded by m_mutex
    quint64 m_serial = 0;                     // guarded by m_mutex
};

} // namespace vortana
