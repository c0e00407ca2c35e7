/*
 * Keeps what a gauge shows and signals changed() only when something visible moved, so repeated
 * equal readings cause no change signal. noteReading and takeReading share noteQuietly, which
 * updates the state without signalling, and signalReading, which sends the level and reading
 * signals last. Listeners therefore see the finished state.
 */
#include "GaugeState.h"

#include <algorithm>

namespace vortana {

void GaugeState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void GaugeState::setValue(qint32 value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed();
}

void GaugeState::setMin(qint32 min)
{
    if (min == m_min)
        return;
    m_min = min;
    emit changed();
}

void GaugeState::setMax(qint32 max)
{
    if (max == m_max)
        return;
    m_max = max;
    emit changed();
}

void GaugeState::noteReading(double shown, bool movedBar)
{
    bool levelMoved = false;
    if (noteQuietly(shown, movedBar, &levelMoved))
        emit changed();
    signalReading(shown, levelMoved);
}

void GaugeState::takeReading(const QString &text, std::optional<qint32> value, double shown)
{
    bool visible = false;
    if (text != m_text) {
        m_text = text;
        visible = true;
    }
    // Set before noteQuietly, which takes the peak from m_value.
    if (value && *value != m_value) {
        m_value = *value;
        visible = true;
    }
    bool levelMoved = false;
    if (noteQuietly(shown, value.has_value(), &levelMoved))
        visible = true;
    if (visible)
        emit changed();
    signalReading(shown, levelMoved);
}

bool GaugeState::noteQuietly(double shown, bool movedBar, bool *levelMoved)
{
    bool visible = false;
    m_reading = shown;
    const Level level = LevelOf(m_levels, shown);
    *levelMoved = level != m_level;
    if (*levelMoved) {
        m_level = level;
        visible = true;
    }
    // The first reading seeds both ends; otherwise a first reading of 80 would leave the lowest at
    // the initial 0.
    if (m_session.count == 0) {
        m_session.lowest = m_session.highest = shown;
    } else {
        m_session.lowest = std::min(m_session.lowest, shown);
        m_session.highest = std::max(m_session.highest, shown);
    }
    m_session.sum += shown;
    ++m_session.count;
    // The peak is in bar units, not those of the shown number. A reading that did not move the bar
    // cannot raise it.
    if (movedBar && (!m_peak || m_value > *m_peak)) {
        m_peak = m_value;
        visible = true;
    }
    return visible;
}

void GaugeState::signalReading(double shown, bool levelMoved)
{
    if (levelMoved)
        emit levelChanged(m_level);
    emit readingNoted(shown);
}

void GaugeState::resetSession()
{
    m_session = {};
    if (m_peak) {
        m_peak.reset();
        emit changed();
    }
}

} // namespace vortana
