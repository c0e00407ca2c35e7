/*
 * Turns frames of reading levels into spoken alerts, one at a time. A frame queues ids for
 * readings that newly turn critical and for the shift light, a tick queues the lost link, and both
 * then ask the queue for at most one alert to say. Whether an id still holds, and its words, are
 * decided when its turn comes, so both follow the latest frame.
 */
#include "AlertRules.h"

#include <algorithm>

namespace vortana::alerts {

AlertRules::AlertRules(QStringList words, QStringList lowWords, QString shiftWords)
    : m_words(std::move(words)), m_lowWords(std::move(lowWords)),
      m_shiftWords(std::move(shiftWords)), m_watched(m_words.size())
{}

void AlertRules::enqueue(int id)
{
    if (std::find(m_queue.begin(), m_queue.end(), id) == m_queue.end())
        m_queue.push_back(id);
}

bool AlertRules::stillDue(int id) const
{
    if (id == kLinkLostId)
        return m_linkLostSaid;
    if (id == kShiftId)
        return m_shiftLit;
    return m_watched[id].now.level == Level::Critical;
}

std::optional<QString> AlertRules::wordsOf(int id) const
{
    if (id == kLinkLostId)
        return kLinkLost;
    if (id == kShiftId)
        return m_shiftWords;
    const QStringList &words = m_watched[id].now.low ? m_lowWords : m_words;
    return id < words.size() ? std::optional(words[id]) : std::nullopt;
}

std::optional<QString> AlertRules::takeDue(double seconds)
{
    // Two readings turning critical at 5.0 give one alert at 5.0 and the other at the first step
    // from 7.0 on.
    if (m_lastSaid && seconds - *m_lastSaid < kSpacingSeconds)
        return std::nullopt;
    while (!m_queue.empty()) {
        const int id = m_queue.front();
        m_queue.pop_front();
        // A dropped id leaves m_lastSaid alone, so it costs the next one no wait.
        if (!stillDue(id))
            continue;
        m_lastSaid = seconds;
        return wordsOf(id);
    }
    return std::nullopt;
}

AlertStep AlertRules::frame(double seconds, std::span<const Reading> readings, bool shiftLit)
{
    m_lastFrame = seconds;
    m_linkLostSaid = false; // frames again: the next loss is said again
    const qsizetype count = std::min(qsizetype(readings.size()), m_watched.size());
    for (qsizetype i = 0; i < count; ++i) {
        Watched &watched = m_watched[i];
        watched.now = readings[size_t(i)];
        if (watched.now.level == Level::Critical) {
            watched.normalSince.reset();
            if (watched.armed) {
                watched.armed = false;
                enqueue(int(i));
            }
        } else if (watched.now.level == Level::Normal) {
            // Normal since 20.0 re-arms at the first frame from 30.0 on; a level between normal
            // and critical restarts the count.
            if (!watched.normalSince)
                watched.normalSince = seconds;
            if (seconds - *watched.normalSince >= kRearmSeconds)
                watched.armed = true;
        } else {
            watched.normalSince.reset();
        }
    }
    if (!m_shiftWords.isEmpty() && shiftLit && !m_shiftLit)
        enqueue(kShiftId);
    // Must precede takeDue(), where stillDue() would otherwise drop the shift just queued.
    m_shiftLit = shiftLit;
    return {takeDue(seconds), false};
}

AlertStep AlertRules::tick(double seconds)
{
    AlertStep step;
    // Before the first frame there is no link to lose.
    if (m_lastFrame && !m_linkLostSaid && seconds - *m_lastFrame >= kLinkLostSeconds) {
        m_linkLostSaid = true;
        step.linkLost = true;
        enqueue(kLinkLostId);
    }
    step.say = takeDue(seconds);
    return step;
}

} // namespace vortana::alerts
