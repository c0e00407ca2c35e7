/*
 * Each timer tick measures the real time passed, scales it by the speed and moves the position,
 * and the position then picks the sample to hand to the callback. Seeking sets the position
 * directly and goes through the same lookup. The times must be in ascending order, since the
 * lookup is a binary search and the two ends are read as the limits.
 */
#include "Playback.h"

#include <algorithm>

namespace vortana::screens {

Playback::Playback(std::vector<double> times, std::function<void(qsizetype)> apply, QObject *parent)
    : QObject(parent), m_times(std::move(times)), m_apply(std::move(apply))
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Wall-clock time, not the tick count: a busy moment does not slow the drive.
        const double wall = double(m_wall.restart()) / 1000.0;
        advance(wall);
    });
    m_position = start();
}

void Playback::play()
{
    if (m_times.empty() || playing())
        return;
    if (m_position >= end())
        seek(start()); // played to the end: from the start again
    // Starting the clock afresh keeps the time spent paused out of the first tick's step.
    m_wall.start();
    m_timer.start();
    emit changed();
}

void Playback::pause()
{
    if (!playing())
        return;
    m_timer.stop();
    emit changed();
}

void Playback::togglePlaying()
{
    playing() ? pause() : play();
}

void Playback::nextSpeed()
{
    const auto *at = std::find(std::begin(kSpeeds), std::end(kSpeeds), m_speed);
    setSpeed(at + 1 < std::end(kSpeeds) ? at[1] : kSpeeds[0]);
}

void Playback::setSpeed(int speed)
{
    if (std::find(std::begin(kSpeeds), std::end(kSpeeds), speed) == std::end(kSpeeds))
        return;
    m_speed = speed;
    emit changed();
}

void Playback::seek(double seconds)
{
    m_position = std::clamp(seconds, start(), end());
    show();
    emit changed();
}

void Playback::seekFraction(double fraction)
{
    seek(start() + std::clamp(fraction, 0.0, 1.0) * (end() - start()));
}

void Playback::advance(double wallSeconds)
{
    if (m_times.empty())
        return;
    // At x16 a 40 ms tick moves the drive 0.64 s, so samples closer together than that are passed
    // over.
    m_position = std::min(end(), m_position + std::max(0.0, wallSeconds) * m_speed);
    show();
    if (m_position >= end())
        m_timer.stop();
    emit changed();
}

void Playback::show()
{
    if (m_times.empty())
        return;
    // The last sample due by now; before the first, the first.
    const auto due = std::upper_bound(m_times.begin(), m_times.end(), m_position);
    // With times 0, 0.5 and 1 and the position at 0.7, the search stops at index 2, so sample 1 is
    // shown.
    const qsizetype index = std::max<qsizetype>(0, qsizetype(due - m_times.begin()) - 1);
    if (index == m_shown)
        return;
    m_shown = index;
    if (m_apply)
        m_apply(index);
}

} // namespace vortana::screens
